#pragma once
// Gallery entries of the programming window and its dialogs: the window
// with a program of two screens, the Field Definition dialog on a Stamp,
// an Exhibit and a Lookup File field, Global Data Options and Bar Code
// Types.

class QWidget;

namespace kovra {

struct GalleryContext;

void programming_gallery(GalleryContext& ctx, QWidget& main);

} // namespace kovra
