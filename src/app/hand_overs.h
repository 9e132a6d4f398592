#pragma once
// Fills the readers' hand-over registry with the rooms that take the files
// a reader cannot: libraries go to the library's member extraction (whose
// chooser the desktop program sets to the File Extraction dialog), and the
// older model's programs, setups and lookup files, known by their frame, to
// their conversions. Both programs call it once at start.

namespace kovra {

void wire_core_hand_overs();

} // namespace kovra
