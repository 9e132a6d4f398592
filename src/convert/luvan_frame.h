#pragma once
// The frame every file of the older Luvan terminal shares, and how a reader
// of this system's own files tells an older-model file apart before its own
// rules look at bytes that, in a Luvan file, belong to compressed fields.
//
//   0     2      the file's length minus one, low byte first
//   2     field  the kind: a compressed field whose text begins with
//                'I' program (.PRG), 'S' setup (.CFG), 'X' transmit (.XMT)
//                or 'R' lookup (.LKP)
//   then         the body of that kind
//
// Usage, in a reader of this system's files, before its other rules:
//   if (is_luvan_program_file(bytes)) return <the older-model conversion>;

#include "convert/compressed_field.h"

#include <cstdint>
#include <span>
#include <string>

namespace kovra {

// Kind letters of the Luvan files.
constexpr char luvan_program_kind = 'I';
constexpr char luvan_setup_kind = 'S';
constexpr char luvan_transmit_kind = 'X';
constexpr char luvan_lookup_kind = 'R';

// True when the first two bytes, plus one, equal the file's length taken to
// 16 bits (the length modulo 65,536).
bool luvan_frame_length_matches(std::span<const std::uint8_t> file);

// The first character of the kind field at offset 2, or 0 when it cannot be
// read whole or decodes to nothing.
char luvan_kind_of(std::span<const std::uint8_t> file);

// The kind letter of a file with a matching frame, or 0 when the frame's
// length does not match or the kind field is not one of I, S, X, R.
char luvan_file_kind(std::span<const std::uint8_t> file);

// What kovra-tool calls a Luvan file of the kind: "older-model program",
// "older-model setup", "older-model transmit", "older-model lookup";
// nullptr for any other kind.
const char* luvan_kind_name(char kind);

// True when the bytes start with one of this system's own files by its
// stated size and checksum: the kind letter at offset 4 ('I', 'S' or 'R')
// names the checksum mode, the stated size fits inside the file and the
// stored checksum holds. Whatever follows (zero padding, further members of
// a library) is not looked at.
bool is_own_system_file(std::span<const std::uint8_t> file);

// An older-model file of each reader's kind, recognised by its frame (length
// and kind field), unless it is one of this system's own files by its stated
// size and checksum: the two frames can coincide only at a few sizes of
// megabytes, and then the checksum decides.
bool is_luvan_program_file(std::span<const std::uint8_t> file);
bool is_luvan_setup_file(std::span<const std::uint8_t> file);
bool is_luvan_lookup_file(std::span<const std::uint8_t> file);

// Reads the frame: checks the length, then reads and decodes the kind field,
// leaving the position after it. The kind's first character, 0 when the
// length does not match or the field cannot be read whole.
char read_luvan_frame(LUVAN_FILE& file);

// Longest value (a kind, a number, a flag letter) the readers decode; the
// rest of a longer one is not looked at.
constexpr std::size_t luvan_value_capacity = 31;

// Reads one field and decodes it into value, at most capacity characters.
// False, with value empty, when the field could not be read whole.
bool read_luvan_value(LUVAN_FILE& file, std::string& value,
                      std::size_t capacity = luvan_value_capacity);

// The leading decimal digits of a value as a delay; no digits give 0 and
// anything above 99, the longest delay the terminal takes, gives 99.
std::uint8_t luvan_delay_value(const std::string& value);

} // namespace kovra
