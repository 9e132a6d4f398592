#pragma once
// The compressed fields in which the older Luvan terminal stores almost every
// value of its files: a status byte, for some kinds a length byte, then data
// bytes that hold one short text as plain bytes, as one coded character, or
// as a bit stream of 4-, 5- and 7-bit codes from five small character tables.
//
// Status bits 7 6 5:
//   0 0 0  packed, table 1    bit 4 clear: bits 3-0 data bytes; set: a length byte
//   0 0 1  packed, table 3    as above
//   0 1 0  packed, table 2    as above
//   0 1 1  one character (the status byte itself)
//   1 0 0  plain bytes, bits 4-0 of them
//   1 0 1  one character; 0xA0 alone: a length byte, then plain bytes
//   1 1 0  packed, table 5    as for 0 0 0
//   1 1 1  the empty text
//
// Usage:
//   LUVAN_FILE file{bytes};
//   COMPRESSED_FIELD field;
//   if (read_compressed_field(file, field) >= 0 && field_is_complete(field)) {
//       std::string text;
//       decompress_string(&text, field);
//   }
//
// Nothing here trusts the file: reads stop at the end of the data, no more
// than 127 data bytes are ever read, and decoding stops at the caller's
// capacity.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kovra {

// Most data bytes one field may hold.
constexpr std::size_t compressed_field_max_data = 127;
// Longest text a field can decode to: 127 bytes of 4-bit codes.
constexpr std::size_t compressed_text_max_length = 254;

// A reading position in a Luvan file held in memory; reads never pass the
// end of `data`.
struct LUVAN_FILE {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;

    std::size_t remaining() const { return pos < data.size() ? data.size() - pos : 0; }
    bool at_end() const { return remaining() == 0; }
};

// One field as stored: status, the length byte if the kind has one, then the
// data bytes that could be read.
struct COMPRESSED_FIELD {
    std::array<std::uint8_t, 2 + compressed_field_max_data> bytes{};
    std::size_t size = 0; // bytes of `bytes` in use
};

// Reads one field from the file's position into field, byte for byte as
// stored. -1 when not even the status byte (or a needed length byte) could be
// read, and for a length byte of 128 or more, which the format never holds
// (the position then moves to the end, so every following read sees the end
// of the file); 1 for the empty text; 2 for one character (the status byte is
// then held twice); otherwise the number of data bytes actually read, fewer
// than the field states when the file ends inside it.
int read_compressed_field(LUVAN_FILE& file, COMPRESSED_FIELD& field);

// True when the field holds all the data bytes its status and length state.
bool field_is_complete(const COMPRESSED_FIELD& field);

// Decodes the field into text (replacing its content), at most capacity
// characters; with text nullptr it only counts. The count is the number of
// characters produced plus one, except that the empty text and one character
// both give 2. A zero byte that plain data or a 7-bit code holds is kept in
// text as it is: callers that want a terminated text cut there.
std::uint16_t decompress_string(std::string* text, const COMPRESSED_FIELD& field,
                                std::size_t capacity = compressed_text_max_length);

// Reads one field and decodes it into text, at most capacity characters and
// up to its first zero byte (the text ends there); a text whose first byte is
// 0xFD or 0xFE is made empty. False, with text empty, when the field could
// not be read whole.
bool read_string_data(LUVAN_FILE& file, std::string& text,
                      std::size_t capacity = compressed_text_max_length);

// ------------------------------------------------------ supporting parts

// Code width in bits of a table: 0 is the single-character code (8), 1 the
// digits (4), 2 to 4 lower case, upper case and punctuation (5), 5 the
// seven-bit codes (7); any other table 0.
int get_width(int table);

// Copies runlength bits, numbered from the most significant bit of the first
// byte, from src at src_bit to dest at dest_bit; the other bits of dest stay.
void copy_bits(std::uint8_t* dest, std::size_t dest_bit, const std::uint8_t* src,
               std::size_t src_bit, std::size_t runlength);

// The table a code switches to in a table, or 0.
int is_switch_char(int table, unsigned code);
// The table a code escapes to (for exactly one code), or 0.
int is_escape_char(int table, unsigned code);
// The character of a code in a table (table 0: the single-character code of a
// status byte), or 0 for a code that stands for none.
std::uint8_t expand_char(int table, unsigned code);

} // namespace kovra
