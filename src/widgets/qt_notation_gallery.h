#pragma once
// Gallery entries of the notation fields: the Special ASCII Characters
// dialog, empty and with a composition, and the context menu of a field.

class QWidget;

namespace kovra {

struct GalleryContext;

void notation_gallery(GalleryContext& ctx, QWidget& main);

} // namespace kovra
