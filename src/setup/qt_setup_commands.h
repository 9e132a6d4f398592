#pragma once
// The main window's setup commands: the twenty setup dialogs (111, 112,
// 114, 115, 119..134) and Open Setup, Save Setup and Reset Setup (116..118),
// which also set the main window's title; and every setup dialog in the
// gallery, showing the setup in memory.

#include "widgets/window_module.h"

namespace kovra {

WindowModule setup_window_module();

} // namespace kovra
