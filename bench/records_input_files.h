#pragma once
// The large inputs of the records benchmarks, written the same way each
// time: a dBase table of fixed-width character fields and a comma-separated
// text file, both with values that vary from row to row.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kovra::bench {

// rows records of six character fields (widths 8, 20, 10, 6, 12, 4), the
// third with leading zeros and the second with trailing blanks.
inline bool write_dbase_table(const std::string& path, std::uint32_t rows)
{
    const std::vector<std::uint8_t> widths = {8, 20, 10, 6, 12, 4};
    const char* names[] = {"CODE", "DESCR", "QTY", "BIN", "SUPPLIER", "UNIT"};
    std::uint32_t record_length = 1;
    for (auto w : widths)
        record_length += w;
    const std::uint32_t header_length = 32 + 32 * 6 + 1;
    std::vector<std::uint8_t> out(32, 0);
    out[0] = 3;
    out[1] = 126;
    out[2] = 12;
    out[3] = 18;
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<std::uint8_t>(rows >> (8 * i));
    out[8] = header_length & 0xFF;
    out[9] = static_cast<std::uint8_t>(header_length >> 8);
    out[10] = record_length & 0xFF;
    out[11] = static_cast<std::uint8_t>(record_length >> 8);
    for (int f = 0; f < 6; ++f) {
        std::vector<std::uint8_t> d(32, 0);
        for (int i = 0; names[f][i]; ++i)
            d[i] = static_cast<std::uint8_t>(names[f][i]);
        d[11] = 'C';
        d[16] = widths[f];
        out.insert(out.end(), d.begin(), d.end());
    }
    out.push_back(0x0D);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    char row[128];
    for (std::uint32_t r = 0; r < rows && ok; ++r) {
        std::snprintf(row, sizeof row, " %-8.8s%-20.20s%010u%-6.6s%-12.12s%-4.4s",
                      ("P" + std::to_string(100000 + r)).c_str(),
                      ("Part number " + std::to_string(r)).c_str(), r % 5000,
                      ("B" + std::to_string(r % 997)).c_str(),
                      ("Supplier " + std::to_string(r % 37)).c_str(), r % 2 ? "EA" : "BOX");
        ok = std::fwrite(row, 1, record_length, file) == record_length;
    }
    ok = ok && std::fputc(26, file) != EOF;
    return std::fclose(file) == 0 && ok;
}

// lines lines of four fields, about 42 bytes each with CR LF (42 MB a million); one field in
// ten quoted with a comma inside.
inline bool write_csv_file(const std::string& path, std::uint32_t lines)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = true;
    char line[128];
    for (std::uint32_t i = 0; i < lines && ok; ++i) {
        const int n =
            i % 10 == 0
                ? std::snprintf(line, sizeof line, "P%07u,\"Bolt, hex %05u\",%6u.%02u,BIN-%04u\r\n",
                                i, i % 100000, i % 9999, i % 100, i % 7919)
                : std::snprintf(line, sizeof line, "P%07u,Bolt M%05u,%6u.%02u,BIN-%04u\r\n", i,
                                i % 100000, i % 9999, i % 100, i % 7919);
        ok = std::fwrite(line, 1, static_cast<std::size_t>(n), file) == static_cast<std::size_t>(n);
    }
    return std::fclose(file) == 0 && ok;
}

} // namespace kovra::bench
