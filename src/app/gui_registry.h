#pragma once
// Where the modules meet the desktop program: the commands each module's
// windows answer, the start-up steps that belong to modules, and the gallery
// entries. Each module adds its lines to gui_registry.cpp.

namespace kovra {

struct GalleryContext;
class MainWindow;

// Binds every command number the program knows to its window or action.
void register_all_commands();
// Start-up: the communication settings are loaded (before the directories).
void load_module_settings();
// Start-up: every module's state at its start value (setup defaults, an
// empty program).
void reset_module_state();
// Renders every window and dialog of every module.
void run_all_galleries(GalleryContext& ctx, MainWindow& main);

} // namespace kovra
