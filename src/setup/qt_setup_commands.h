#pragma once
// The main window's setup commands: the twenty setup dialogs (111, 112,
// 114, 115, 119..134) and Open Setup, Save Setup and Reset Setup (116..118),
// which also set the main window's title.

namespace kovra {

class MainWindow;
struct GalleryContext;

void register_setup_commands();

// Every setup dialog in the gallery, showing the setup in memory.
void setup_gallery(GalleryContext& ctx, MainWindow& main);

} // namespace kovra
