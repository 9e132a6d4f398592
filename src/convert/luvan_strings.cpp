#include "convert/luvan_strings.h"

#include <vector>

namespace kovra {

namespace {

std::vector<std::string> split_at_commas(const std::string& text)
{
    std::vector<std::string> segments(1);
    for (const char c : text) {
        if (c == ',')
            segments.emplace_back();
        else
            segments.back().push_back(c);
    }
    return segments;
}

std::string joined(const std::vector<std::string>& segments, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count && i < segments.size(); ++i) {
        if (i)
            out += ',';
        out += segments[i];
    }
    return out;
}

void cut(std::string& text)
{
    if (text.size() > luvan_converted_text_max_length)
        text.resize(luvan_converted_text_max_length);
}

// The end row of a six-item definition: the start row for one display row,
// the row after it for two. A missing start row counts as row 1, the start
// row a new definition gets.
char end_row_of(const std::string& start_row, bool two_rows)
{
    const auto last =
        start_row.empty() ? std::uint8_t{'1'} : static_cast<std::uint8_t>(start_row.back());
    if (!two_rows || last == 0xFF) // 0xFF plus one would end the text
        return static_cast<char>(last);
    return static_cast<char>(last + 1);
}

} // namespace

void convert_lookup_string(std::string& text)
{
    if (text.empty())
        return;
    const std::size_t question = text.find('?');
    const std::string before = text.substr(0, question);
    const std::string message = question == std::string::npos ? "" : text.substr(question);

    // S1 ends at the first comma, and at a "?" that comes before any comma:
    // the message of a definition without items is not S1's to change.
    const std::size_t s1_end = before.find(',');
    const std::string s1 = before.substr(0, s1_end);
    const bool is_file = !s1.empty() && (s1[0] == 'F' || s1[0] == 'f');

    std::string kind;
    bool two_rows = false;
    for (const char c : s1) {
        if (c == 'C' || c == 'c')
            continue;
        if (is_file && c == '2') {
            two_rows = true;
            continue;
        }
        kind.push_back(c);
    }

    if (!is_file) {
        text = kind + text.substr(s1.size());
        cut(text);
        return;
    }

    std::vector<std::string> s = split_at_commas(before);
    s[0] = kind;
    const std::size_t k = s.size() - 1;
    const std::string r = two_rows ? "2" : "1";
    std::string out;
    switch (k) {
    case 0:
        out = s[0] + ",,1,1,1,1," + r;
        break;
    case 1: // the second segment is the lookup file's name: it stays
    case 2:
        out = s[0] + "," + s[1] + ",1,1,1,1," + r;
        break;
    case 3:
        out = joined(s, 3) + ",1,1,1," + r;
        break;
    case 4:
        out = joined(s, 4) + ",1,1," + r;
        break;
    case 5:
        out = joined(s, 5) + ",1," + r;
        break;
    default: {
        // Six items are all there; what follows the sixth comma is the
        // Luvan error message (commas in it included), unless a "?" gives
        // one in this system's own form.
        out = joined(s, 6) + "," + end_row_of(s[5], two_rows);
        if (message.empty()) {
            std::string rest;
            for (std::size_t i = 6; i < s.size(); ++i)
                rest += (i > 6 ? "," : "") + s[i];
            if (!rest.empty())
                out += ",?" + rest;
        }
        break;
    }
    }
    if (!message.empty())
        out += "," + message;
    text = out;
    cut(text);
}

namespace {

struct StampPiece {
    const char* mask;
    const char* pattern; // nullptr: the character itself
};

StampPiece stamp_piece(char c)
{
    switch (c) {
    case 'Y':
    case 'y':
        return {"AAAA", "____"};
    case 'M':
    case 'm':
    case 'D':
    case 'd':
    case 'H':
    case 'h':
    case 'I':
    case 'i':
    case 'S':
    case 's':
        return {"AA", "__"};
    case 'W':
    case 'w':
        return {"A", "_"};
    default:
        return {"I", nullptr};
    }
}

} // namespace

std::string convert_stamp_inputmask(const std::string& stamp)
{
    std::string out;
    for (const char c : stamp)
        out += stamp_piece(c).mask;
    cut(out);
    return out;
}

std::string convert_stamp_displaypattern(const std::string& stamp)
{
    std::string out;
    for (const char c : stamp) {
        const StampPiece piece = stamp_piece(c);
        if (piece.pattern)
            out += piece.pattern;
        else
            out += c;
    }
    cut(out);
    return out;
}

} // namespace kovra
