#pragma once
// Builds dBase table images for the import tests: the 32-byte header, the
// field descriptors, the 0x0D terminator, optional bytes after it, the
// records and the end mark, each part under the test's control.

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::test {

struct DbaseField {
    std::string name;
    std::uint8_t width;
    char type = 'C';
};

struct DbaseRow {
    std::vector<std::string> values; // padded with blanks to the width
    bool deleted = false;
};

struct DbaseImage {
    std::uint8_t version = 3;
    std::vector<DbaseField> fields;
    std::vector<DbaseRow> rows;
    std::size_t gap = 0;    // bytes between the terminator and the records
    bool end_mark = true;   // the byte 26 after the records
    int header_length = -1; // what the header says; -1: the true value

    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out(32, 0);
        out[0] = version;
        out[1] = 124;
        out[2] = 12;
        out[3] = 18;
        const auto n = static_cast<std::uint32_t>(rows.size());
        for (int i = 0; i < 4; ++i)
            out[4 + i] = static_cast<std::uint8_t>(n >> (8 * i));
        const std::size_t real_header = 32 + 32 * fields.size() + 1 + gap;
        const std::size_t hl = header_length < 0 ? real_header : std::size_t(header_length);
        out[8] = static_cast<std::uint8_t>(hl);
        out[9] = static_cast<std::uint8_t>(hl >> 8);
        std::size_t record_length = 1;
        for (const DbaseField& f : fields)
            record_length += f.width;
        out[10] = static_cast<std::uint8_t>(record_length);
        out[11] = static_cast<std::uint8_t>(record_length >> 8);
        for (const DbaseField& f : fields) {
            std::vector<std::uint8_t> d(32, 0);
            for (std::size_t i = 0; i < f.name.size() && i < 10; ++i)
                d[i] = static_cast<std::uint8_t>(f.name[i]);
            d[11] = static_cast<std::uint8_t>(f.type);
            d[16] = f.width;
            out.insert(out.end(), d.begin(), d.end());
        }
        out.push_back(0x0D);
        out.insert(out.end(), gap, 0);
        for (const DbaseRow& r : rows) {
            out.push_back(r.deleted ? '*' : ' ');
            for (std::size_t i = 0; i < fields.size(); ++i) {
                std::string v = i < r.values.size() ? r.values[i] : std::string();
                v.resize(fields[i].width, ' ');
                out.insert(out.end(), v.begin(), v.end());
            }
        }
        if (end_mark)
            out.push_back(26);
        return out;
    }
};

} // namespace kovra::test
