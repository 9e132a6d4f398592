#pragma once
// The pieces of the setup file reader and writer that work on bytes in
// memory, shared by open_setup_file and save_setup_file, kovra-tool and the
// fuzz target.

#include "setup/setup_model.h"

#include <cstdint>
#include <vector>

namespace kovra {

// What the first bytes and the size of a file make of it.
enum class SetupFileShape {
    too_short,   // fewer than 5 bytes: no byte count and kind letter to read
    single,      // the size is L + 2
    padded,      // L + 2 bytes followed by zero bytes only
    older_model, // byte 2 is 0x7C or the kind letter is none of I, R, S
    library,     // anything else: system files back to back
};

SetupFileShape setup_file_shape(const std::vector<std::uint8_t>& file);

// The kind letter at offset 4, upper-cased; 0 when the file is too short.
char setup_kind_of(const std::vector<std::uint8_t>& file);

// True when the bytes are a setup file the program reads as a single file
// (kind 'S', exact or zero-padded).
bool is_setup_file(const std::vector<std::uint8_t>& file);

// Reads the options and the six texts of a setup file image into out. Every
// read stays inside both the file and the data that L accounts for. A text
// longer than its capacity is cut to the capacity less one byte (the rest of
// it is skipped up to its zero byte); a text that runs into the end of the
// data ends there, and texts after it are empty. False, with out untouched,
// only when the data is too short to hold the 68 options. The checksum is
// not looked at.
bool read_setup_body(const std::vector<std::uint8_t>& file, SETUP_OPTIONS& out);

// The file image of the given setup, checksum included. A text is written
// up to its capacity less one byte and up to any zero byte in it, so the
// image always reads back.
std::vector<std::uint8_t> setup_file_image(const SETUP_OPTIONS& options);

} // namespace kovra
