#pragma once
// A program read as the programming window holds it after Open, for the
// window and kovra-tool alike: the file read into an emptied model, then
// the global data options decoded from the fields and the lookup target
// taken from the lookup definition, so that what the tool dumps, checks and
// converts is what the window would show and save.

#include <string>

namespace kovra {

// Empties the program and reads the file with open_program_file (owner is
// handed to the library chooser and the older-model conversion). After a
// read (1, or -1 for a failed checksum) the program is taken as loaded.
// The result is open_program_file's.
int load_program_file(const std::string& path, void* owner = nullptr);

// What follows every read of a program: the global data options read back
// from the fields (reset first) and the lookup target taken from the
// program's lookup definition.
void take_program_as_loaded();

} // namespace kovra
