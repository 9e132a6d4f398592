#pragma once
// Fills the readers' hand-over registry with the rooms that take the files
// a reader cannot: libraries go to the library's member extraction (whose
// chooser the desktop program sets to the File Extraction dialog). Both
// programs call it once at start.

namespace kovra {

void wire_core_hand_overs();

} // namespace kovra
