#pragma once
// The main window's Programming command and the gallery pictures of the
// programming window, its dialogs and the lookup definition dialogs.

#include "widgets/window_module.h"

namespace kovra {

WindowModule program_window_module();

} // namespace kovra
