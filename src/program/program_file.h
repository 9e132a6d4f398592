#pragma once
// The program file (.PGK): the byte image of the program in memory. A
// big-endian byte count, the kind letter 'I', the header, the start and end
// texts, the field records, and the CRC-16 of bytes 5 onward.

#include "program/program_model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra {

// Offsets and sizes of the file layout.
constexpr std::size_t program_header_size = 23;     // offsets 0 to 22
constexpr std::size_t field_record_fixed_size = 20; // before the eleven texts
// Longest text the reader takes, without its zero byte. Longer texts make
// the file invalid: no writer of this program produces them.
constexpr std::size_t program_text_capacity = 255;

// A reading position in a file image; reads never pass `end`.
struct PROGRAM_FILE_CURSOR {
    const std::uint8_t* data = nullptr;
    std::size_t end = 0; // bytes that may be read: min(data end, file size)
    std::size_t pos = 0;
};

// Reads the bytes from the cursor up to and including the first zero byte
// into text (without the zero). False, with the cursor left where it was,
// when no zero byte comes before `end` or the text would be longer than
// capacity.
bool read_string(PROGRAM_FILE_CURSOR& file, std::string& text,
                 std::size_t capacity = program_text_capacity);

// Reads the named file into the model, which the caller has just emptied
// with free_prog_memory and init_programming. 1 = read and the checksum
// holds; 0 = nothing usable (the caller reports "Invalid/Corrupt Program
// File!"); -1 = the checksum does not hold (reported here, the program read
// stays) or a library member choice was cancelled; other values come from
// the older-model conversion or the library member chooser unchanged.
// `owner` is handed to those hooks; the core has no windows of its own.
int open_program_file(void* owner, const std::string& file_name);
// The same on the file's bytes, already read; file_name is what a library
// or an older-model file is handed over as.
int open_program_bytes(void* owner, std::vector<std::uint8_t> bytes, const std::string& file_name);
int open_program_file(const std::string& file_name);

// The file image of the program as it stands, checksum included, without
// refusals, encoding or counting (save_program_file does those first).
std::vector<std::uint8_t> build_program_image();

// Runs the save refusals, encodes the global data options, counts the
// fields and writes the file through a temporary file in its folder, so a
// failed write leaves any previous file as it was. 1 when written; 0 when
// refused or the file could not be written (reported here, "Save File").
int save_program_file(const std::string& file_name);

} // namespace kovra
