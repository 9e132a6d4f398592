#pragma once
// Gallery entries of the notation fields: the Special ASCII Characters
// dialog, empty and with a composition, and the context menu of a field.

namespace kovra {

struct GalleryContext;
class MainWindow;

void notation_gallery(GalleryContext& ctx, MainWindow& main);

} // namespace kovra
