#include "common/notation.h"

namespace kovra {

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string translate_string_to_hex(const std::string& notation)
{
    std::string out;
    out.reserve(notation.size());
    const std::size_t n =
        notation.find('\0') == std::string::npos ? notation.size() : notation.find('\0');
    std::size_t i = 0;
    while (i < n) {
        const char c = notation[i];
        if (c != '/') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && notation[i + 1] == '/') {
            out += '/';
            i += 2;
            continue;
        }
        if (i + 2 >= n)
            break; // a '/' with fewer than two characters after it
        const int hi = hex_digit(notation[i + 1]);
        const int lo = hex_digit(notation[i + 2]);
        if (hi >= 0 && lo >= 0) {
            const int value = hi * 16 + lo;
            out += static_cast<char>(value == 0 ? 255 : value);
        }
        i += 3;
    }
    return out;
}

std::size_t malformed_notation_at(const std::string& notation)
{
    const std::size_t n =
        notation.find('\0') == std::string::npos ? notation.size() : notation.find('\0');
    for (std::size_t i = 0; i < n; ++i) {
        if (notation[i] != '/')
            continue;
        if (i + 1 < n && notation[i + 1] == '/') {
            ++i;
            continue;
        }
        if (i + 2 >= n || hex_digit(notation[i + 1]) < 0 || hex_digit(notation[i + 2]) < 0)
            return i + 1;
        i += 2;
    }
    return 0;
}

std::string translate_hex_to_string(const std::string& stored)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(stored.size() * 3);
    for (char ch : stored) {
        unsigned char b = static_cast<unsigned char>(ch);
        if (b == 255)
            b = 0;
        if (b == '/') {
            out += "//";
        } else if (b >= 32 && b <= 126) {
            out += static_cast<char>(b);
        } else {
            out += '/';
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out;
}

std::string normalise_notation(const std::string& notation)
{
    return translate_hex_to_string(translate_string_to_hex(notation));
}

std::string convert_ampersands_and_nonascii(const std::string& stored)
{
    std::string out;
    out.reserve(stored.size());
    for (char ch : stored) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == '&')
            out += "&&";
        else if (b < 32 || b > 127)
            out += static_cast<char>(127);
        else
            out += ch;
    }
    return out;
}

const std::array<CHAR_TABLE, 80> char_table = {{
    {"/00", "NUL", "NUL"},
    {"/01", "SOH", "Left Arrow"},
    {"/02", "STX", "Right Arrow"},
    {"/03", "ETX", "Up Arrow"},
    {"/04", "EOT", "Down Arrow"},
    {"/05", "ENQ", "Home"},
    {"/06", "ACK", "End"},
    {"/07", "BEL", "Del"},
    {"/08", "BS", "Backspace"},
    {"/09", "HT", "Horizontal Tab"},
    {"/0A", "LF", "Line Feed"},
    {"/0B", "VT", "Page Up"},
    {"/0C", "FF", "Page Down"},
    {"/0D", "CR", "Carriage Return"},
    {"/0E", "SO", "Shift On"},
    {"/0F", "SI", "Shift Off"},
    {"/10", "DLE", "INS"},
    {"/11", "DC1", "F1"},
    {"/12", "DC2", "F2"},
    {"/13", "DC3", "F3"},
    {"/14", "DC4", "F4"},
    {"/15", "NAK", "F5"},
    {"/16", "SYN", "F6"},
    {"/17", "ETB", "F7"},
    {"/18", "CAN", "F8"},
    {"/19", "EM", "F9"},
    {"/1A", "SUB", "F10"},
    {"/1B", "ESC", "Escape"},
    {"/1C", "FS", "Ctrl On"},
    {"/1D", "GS", "Ctrl Off"},
    {"/1E", "RS", "Alt On"},
    {"/1F", "US", "Alt Off"},
    {"/8C", "Kovra Non-Ascii", "Alt On"},
    {"/8D", "Kovra Non-Ascii", "Alt Off"},
    {"/8E", "Kovra Non-Ascii", "Ctrl On"},
    {"/8F", "Kovra Non-Ascii", "Ctrl Off"},
    {"/90", "Kovra Non-Ascii", "Shift On"},
    {"/91", "Kovra Non-Ascii", "Shift Off"},
    {"/92", "Kovra Non-Ascii", "Page Up"},
    {"/93", "Kovra Non-Ascii", "Page Down"},
    {"/94", "Kovra Non-Ascii", "Home"},
    {"/95", "Kovra Non-Ascii", "End"},
    {"/96", "Kovra Non-Ascii", "Del"},
    {"/97", "Kovra Non-Ascii", "Insert"},
    {"/98", "Kovra Non-Ascii", "Left Arrow"},
    {"/99", "Kovra Non-Ascii", "Right Arrow"},
    {"/9A", "Kovra Non-Ascii", "Up Arrow"},
    {"/9B", "Kovra Non-Ascii", "Down Arrow"},
    {"/A0", "Kovra Non-Ascii", "Sends Data File Name"},
    {"/A1", "Kovra Non-Ascii", "Sends Header Input #1"},
    {"/A2", "Kovra Non-Ascii", "Sends Header Input #2"},
    {"/A3", "Kovra Non-Ascii", "Sends Header Input #3"},
    {"/A4", "Kovra Non-Ascii", "Sends Header Input #4"},
    {"/A5", "Kovra Non-Ascii", "Sends Header Input #5"},
    {"/A6", "Kovra Non-Ascii", "Sends Header Input #6"},
    {"/A7", "Kovra Non-Ascii", "Sends Header Input #7"},
    {"/A8", "Kovra Non-Ascii", "Sends Header Input #8"},
    {"/A9", "Kovra Non-Ascii", "Sends Header Input #9"},
    {"/D1", "Kovra Non-Ascii", "Transmit Delay 1 Sec."},
    {"/D2", "Kovra Non-Ascii", "Transmit Delay 2 Sec."},
    {"/D3", "Kovra Non-Ascii", "Transmit Delay 3 Sec."},
    {"/D4", "Kovra Non-Ascii", "Transmit Delay 4 Sec."},
    {"/D5", "Kovra Non-Ascii", "Transmit Delay 5 Sec."},
    {"/D6", "Kovra Non-Ascii", "Transmit Delay 6 Sec."},
    {"/D7", "Kovra Non-Ascii", "Transmit Delay 7 Sec."},
    {"/D8", "Kovra Non-Ascii", "Transmit Delay 8 Sec."},
    {"/D9", "Kovra Non-Ascii", "Transmit Delay 9 Sec."},
    {"/F0", "Kovra Non-Ascii", "F10"},
    {"/F1", "Kovra Non-Ascii", "F1"},
    {"/F2", "Kovra Non-Ascii", "F2"},
    {"/F3", "Kovra Non-Ascii", "F3"},
    {"/F4", "Kovra Non-Ascii", "F4"},
    {"/F5", "Kovra Non-Ascii", "F5"},
    {"/F6", "Kovra Non-Ascii", "F6"},
    {"/F7", "Kovra Non-Ascii", "F7"},
    {"/F8", "Kovra Non-Ascii", "F8"},
    {"/F9", "Kovra Non-Ascii", "F9"},
    {"/FA", "Kovra Non-Ascii", "Pause Until Key is Pressed"},
    {"/FB", "Kovra Non-Ascii", "Field Total (EOF Text Only)"},
    {"/FC", "Kovra Non-Ascii", "Immediate Transmit (Suffix Only)"},
}};

} // namespace kovra
