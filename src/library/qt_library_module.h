#pragma once
// The main window's Librarian command, the File Extraction dialog as the
// library's member chooser, and the gallery pictures of both.

#include "widgets/window_module.h"

namespace kovra {

WindowModule library_window_module();

// Makes the File Extraction dialog the chooser of library members that the
// readers offer (the desktop program does this once at start).
void use_file_extraction_dialog();

} // namespace kovra
