#pragma once
// The Kovra ASCII form of data files (.DAT) and, at the user's choice, of
// lookup files: three header lines ("D" or "L", the file's name, the
// program's name or nothing), then one record per line, CR LF after each.

#include "records/record_input.h"

#include <cstdint>
#include <string>

namespace kovra {

// The line buffer of this form: 250 characters and the zero.
constexpr std::size_t kovra_ascii_line_size = 251;

// Reads lines 2 and 3 (each at most 8 characters, else 0 with nothing
// read) into sys_file_name and, for a data file, data_program_name, then
// the records (read_kovra_ascii_file). The file is positioned after line 1.
int read_kovra_ascii_form(RecordInput& file, int file_type);

// Reads every further line as a record, in file order before the records
// the store holds, under the progress window "Translation Progress". The
// number of lines read, or -1 after an out-of-memory message. Lines longer
// than 250 characters keep their first 250, and one message says how many
// were cut.
int read_kovra_ascii_file(RecordInput& file);

// The records that a save in this form cuts: longer than 250 bytes, or
// holding a CR or LF (which would end the line early).
std::uint32_t ascii_records_unfit();

// Appends every record of the store as a line, each cut at its first CR or
// LF and to 250 bytes (the number of records cut into *cut). 1, or -1 when
// memory for the image runs out.
int write_ascii_file(std::string& out, std::uint32_t* cut = nullptr);

// The whole file image: the three header lines and the records. For a
// lookup file, line 2 is lookup_name (cut to 8 characters so the file can
// be read again) and line 3 empty. False when memory runs out.
bool build_kovra_ascii_image(int file_type, const std::string& lookup_name, std::string& image,
                             std::uint32_t* cut = nullptr);

} // namespace kovra
