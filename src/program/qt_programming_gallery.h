#pragma once
// Gallery entries of the programming window and its dialogs: the window
// with a program of two screens, the Field Definition dialog on a Stamp,
// an Exhibit and a Lookup File field, Global Data Options and Bar Code
// Types.

namespace kovra {

struct GalleryContext;
class MainWindow;

void programming_gallery(GalleryContext& ctx, MainWindow& main);

} // namespace kovra
