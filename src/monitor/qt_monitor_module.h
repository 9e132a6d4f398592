#pragma once
// The main window's "&Monitor" command and the gallery pictures of the
// monitor window, its menus and its dialogs.

#include "widgets/window_module.h"

namespace kovra {

WindowModule monitor_window_module();

} // namespace kovra
