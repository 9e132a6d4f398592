#pragma once
// Gallery entries of the lookup dialogs: Lookup Choice, and the table and
// file definition dialogs empty and filled.

class QWidget;

namespace kovra {

struct GalleryContext;

void lookup_gallery(GalleryContext& ctx, QWidget& main);

} // namespace kovra
