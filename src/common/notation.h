#pragma once
// The slash-hex notation in which every entry field shows texts that hold
// key codes, and the stored form the model and the files hold.
//
// Notation: a printable character other than '/' stands for itself, "//" for
// one '/', '/' and two hexadecimal digits for the byte of that value.
// Stored form: the bytes themselves, key code 0 held as the byte 255 (a zero
// byte would end the text), so 255 itself reads back as /00.

#include <array>
#include <string>

namespace kovra {

// Notation to stored form. Malformed sequences are dropped: '/' and the two
// characters after it go, and a '/' with fewer than two characters after it
// ends the text. A zero byte in the source ends it as well.
std::string translate_string_to_hex(const std::string& notation);

// Where the first malformed sequence of the notation starts (a '/' that
// is neither "//" nor followed by two hexadecimal digits), counting
// characters from 1; 0 when there is none. What translate_string_to_hex
// would drop silently, a reader of typed-in text can refuse.
std::size_t malformed_notation_at(const std::string& notation);

// Stored form to notation: 32..126 other than '/' as themselves, '/' as "//",
// every other byte (255 read as 0) as '/' and two upper-case hex digits.
std::string translate_hex_to_string(const std::string& stored);

// What an entry field shows after losing the focus: the text converted to
// stored form and back.
std::string normalise_notation(const std::string& notation);

// Stored form to the text of a static label: '&' doubled so it is no
// mnemonic, every byte below 32 or above 127 becomes 127, the rest copied.
std::string convert_ampersands_and_nonascii(const std::string& stored);

struct CHAR_TABLE {
    const char* hex_string; // "/0D"
    const char* ascii_def;  // "CR", or "Kovra Non-Ascii"
    const char* output;     // "Carriage Return"
};

// The 80 special key codes offered by the Special ASCII Characters picker.
extern const std::array<CHAR_TABLE, 80> char_table;

} // namespace kovra
