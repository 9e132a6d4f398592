#pragma once
// Gallery entries of the lookup dialogs: Lookup Choice, and the table and
// file definition dialogs empty and filled.

namespace kovra {

struct GalleryContext;
class MainWindow;

void lookup_gallery(GalleryContext& ctx, MainWindow& main);

} // namespace kovra
