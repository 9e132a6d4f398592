#pragma once
// Where the rooms' windows meet the desktop program: the commands each room
// answers, the start-up steps that belong to rooms, the hand-overs between
// the readers and the gallery entries. Adding a room's windows touches only
// gui_registry.cpp.

namespace kovra {

struct GalleryContext;
class MainWindow;

// Binds every command number the program knows to its window or action; a
// command of the menu or the toolbar whose window is not in this version
// says so.
void register_all_commands();
// Start-up: the communication settings are loaded (before the directories).
void load_module_settings();
// Start-up: every module's state at its start value (setup defaults, an
// empty program).
void reset_module_state();
// Fills the hand-over registry: libraries and older-model files offered to
// the readers go to the windows that handle them.
void wire_hand_overs();
// Renders every window and dialog of every room.
void run_all_galleries(GalleryContext& ctx, MainWindow& main);

} // namespace kovra
