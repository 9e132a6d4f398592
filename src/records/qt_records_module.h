#pragma once
// The main window's "Lookup File" and "Data File" commands, the dialogs the
// record readers and importers ask through, and the gallery pictures of
// the editor and its dialogs.

#include "widgets/window_module.h"

namespace kovra {

WindowModule records_window_module();

// Makes "Translate Database File" the importers' choice, "Save Lookup File
// Choice" the form of a lookup save, and the wait cursor the editor's (the
// desktop program does this once at start).
void use_records_dialogs();

} // namespace kovra
