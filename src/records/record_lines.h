#pragma once
// Lines of the text forms of lookup and data files and of the text import.
//
// A line ends at a CR or LF; a second line-end byte straight after it (CR LF,
// LF CR, CR CR, LF LF) belongs to the same line end. A last line without a
// line end ends at a byte 26 (the old end-of-file mark), and when nothing
// comes before that mark the file has ended.

#include "records/record_input.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kovra {

// Reads one line into buffer (size bytes, so at most size - 1 characters,
// zero-terminated). 0 at the end of the file, else 1. A longer line keeps its
// first size - 1 characters, the rest of it up to its line end is skipped so
// the next call reads the next line, and *cut is set. The line's length
// (it may hold zero bytes) goes into *length.
int read_line(RecordInput& file, char* buffer, std::size_t size, std::size_t* length = nullptr,
              bool* cut = nullptr);

// Appends text and CR LF to the file image being built. 1; -1 when memory
// for the image runs out.
int write_line(std::string& out, std::string_view text);

// Adds every byte of text to checksum, modulo 256.
void byte_checksum(std::string_view text, std::uint8_t& checksum);

} // namespace kovra
