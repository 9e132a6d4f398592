// The older-model lookup conversion on arbitrary bytes: every input must give
// a count or 0, hand the store exactly the records it counts, none longer
// than a lookup record or holding a zero byte, and a name of at most eight
// characters; a store that runs out of memory must end it with -1.

#include "convert/luvan_frame.h"
#include "convert/luvan_lookup.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace kovra;

// The input with its first two bytes rewritten to state its own length, so
// that mutations which change the size still reach the body.
std::vector<std::uint8_t> reframed(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    if (out.size() >= 2) {
        out[0] = static_cast<std::uint8_t>((out.size() - 1) & 0xFF);
        out[1] = static_cast<std::uint8_t>(((out.size() - 1) >> 8) & 0xFF);
    }
    return out;
}

void check(std::span<const std::uint8_t> bytes)
{
    (void)is_luvan_lookup_file(bytes);

    std::string name;
    bool named = false;
    std::vector<std::string> records;
    // Every other input runs into a full store after a few records.
    const std::size_t room = bytes.size() % 2 ? 3 : static_cast<std::size_t>(-1);
    LUVAN_LOOKUP_SINK sink;
    sink.set_sys_file_name = [&](const std::string& n) {
        if (named)
            __builtin_trap();
        named = true;
        name = n;
    };
    sink.add_record_entry = [&](std::string_view r) {
        if (!named)
            __builtin_trap();
        if (records.size() >= room)
            return false;
        records.emplace_back(r);
        return true;
    };
    const int count = read_luvan_lookup_sys_file(bytes, sink);
    if (count < -1)
        __builtin_trap();
    if (count >= 0 && static_cast<std::size_t>(count) != records.size())
        __builtin_trap();
    if (count == -1 && records.size() != room)
        __builtin_trap();
    if (count == 0 && !records.empty())
        __builtin_trap();
    if (name.size() > luvan_lookup_name_max_length || name.find('\0') != std::string::npos)
        __builtin_trap();
    for (const std::string& r : records)
        if (r.size() > luvan_lookup_record_max_length || r.find('\0') != std::string::npos)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    check(bytes);
    check(reframed(bytes));
    return 0;
}
