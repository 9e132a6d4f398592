#include "records/record_lines.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace kovra {

namespace {

// The offset of the first CR or LF in p[0..n-1], or n. Eight bytes a step:
// lines of text are long enough for it to matter on large imports.
std::size_t find_line_end(const std::uint8_t* p, std::size_t n)
{
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        const std::uint64_t cr = v ^ (ones * 13);
        const std::uint64_t lf = v ^ (ones * 10);
        if ((((cr - ones) & ~cr) | ((lf - ones) & ~lf)) & highs)
            break;
    }
    while (i < n && p[i] != 13 && p[i] != 10)
        ++i;
    return i;
}

} // namespace

int read_line(RecordInput& file, char* buffer, std::size_t size, std::size_t* length, bool* cut)
{
    const std::size_t capacity = size ? size - 1 : 0;
    std::size_t n = 0;
    bool any = false;
    bool too_long = false;
    int line_end = -1;
    for (;;) {
        std::size_t available = 0;
        const std::uint8_t* p = file.peek(available);
        if (available == 0)
            break;
        any = true;
        const std::size_t i = find_line_end(p, available);
        const std::size_t take = i < capacity - n ? i : capacity - n;
        std::memcpy(buffer + n, p, take);
        n += take;
        too_long = too_long || take < i;
        if (i < available) {
            line_end = p[i];
            file.consume(i + 1);
            break;
        }
        file.consume(available);
    }
    if (!any)
        return 0;
    if (line_end >= 0) {
        const int c = file.get();
        if (c >= 0 && c != 13 && c != 10)
            file.unget();
    } else if (const void* mark = std::memchr(buffer, 26, n)) {
        n = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer);
        // Whatever followed the mark was past the end of the data.
        too_long = false;
        if (n == 0)
            return 0;
    }
    if (size)
        buffer[n] = 0;
    if (length)
        *length = n;
    if (cut)
        *cut = too_long;
    return 1;
}

int write_line(std::string& out, std::string_view text)
{
    try {
        out.append(text);
        out.append("\r\n");
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 1;
}

void byte_checksum(std::string_view text, std::uint8_t& checksum)
{
    unsigned sum = checksum;
    for (const char ch : text)
        sum += static_cast<std::uint8_t>(ch);
    checksum = static_cast<std::uint8_t>(sum);
}

} // namespace kovra
