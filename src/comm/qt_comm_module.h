#pragma once
// The main window's communications commands (Setup, Send File, Receive
// File) and the gallery pictures of the send/receive window and its dialogs.

#include "widgets/window_module.h"

namespace kovra {

WindowModule comm_window_module();

} // namespace kovra
