#pragma once
// Builds files of the older Luvan terminal byte by byte for the conversion
// tests: compressed fields in their plain, single-character and empty
// forms (packed fields are written out as bytes where a test needs one), and
// the frame around a body.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kovra::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Plain bytes: a status of 0x80 + n for up to 31 bytes, else 0xA0 and a
// length byte (at most 127 bytes).
inline Bytes plain(const std::string& text)
{
    Bytes out;
    if (text.size() <= 31) {
        out.push_back(static_cast<std::uint8_t>(0x80 + text.size()));
    } else {
        out.push_back(0xA0);
        out.push_back(static_cast<std::uint8_t>(text.size()));
    }
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

inline Bytes plain_bytes(std::initializer_list<std::uint8_t> bytes)
{
    Bytes out{static_cast<std::uint8_t>(0x80 + bytes.size())};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// The single-character status of a digit, a letter or a blank.
inline std::uint8_t single_status(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c + 48);
    if (c >= 'A' && c <= 'V')
        return static_cast<std::uint8_t>(c + 41);
    if (c >= 'W' && c <= 'Z')
        return static_cast<std::uint8_t>(c + 74);
    if (c >= 'a' && c <= 'z')
        return static_cast<std::uint8_t>(c + 68);
    return 0xBF;
}

inline Bytes single(char c)
{
    return {single_status(c)};
}

inline Bytes empty_text(std::uint8_t status = 0xE0)
{
    return {status};
}

// A whole file: the two frame bytes (the length minus one, low byte first),
// the kind field and the body.
inline Bytes luvan_file(const Bytes& kind_field, const Bytes& body)
{
    const Bytes inner = kind_field + body;
    const std::size_t length = inner.size() + 2;
    Bytes out{static_cast<std::uint8_t>((length - 1) & 0xFF),
              static_cast<std::uint8_t>(((length - 1) >> 8) & 0xFF)};
    return out + inner;
}

// The frame rewritten to state the bytes' own length (for truncated copies).
inline Bytes reframed(Bytes file)
{
    if (file.size() >= 2) {
        file[0] = static_cast<std::uint8_t>((file.size() - 1) & 0xFF);
        file[1] = static_cast<std::uint8_t>(((file.size() - 1) >> 8) & 0xFF);
    }
    return file;
}

// The packed fields of the decoding examples.
inline const Bytes packed_123 = {0x02, 0x12, 0x3F};
inline const Bytes packed_HELLO = {0x24, 0x39, 0x16, 0xB7, 0x7F};
inline const Bytes packed_Ab1 = {0x23, 0x07, 0x43, 0xD1};
inline const Bytes packed_A_1 = {0x23, 0x07, 0x99, 0xC1};

} // namespace kovra::test

namespace kovra {
// The tests join fields with +.
using test::operator+;
} // namespace kovra
