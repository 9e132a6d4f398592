// The older-model setup and transmit conversions on arbitrary bytes: every
// input must give one of their answers, a refused setup must leave the
// options as they were, and the texts must keep within their capacities
// without a zero byte, so that the setup saves as a file of this system.

#include "convert/luvan_frame.h"
#include "convert/luvan_setup.h"
#include "setup/setup_file.h"
#include "setup/setup_model.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace kovra;

bool texts_within_capacity(const SETUP_OPTIONS& s)
{
    for (const SETUP_TEXT& text : setup_text_table) {
        const std::string& t = s.*text.member;
        if (t.size() >= text.capacity || t.find('\0') != std::string::npos)
            return false;
    }
    return s.SOT_DELAY <= 99 && s.EOT_DELAY <= 99;
}

bool same_setup(const SETUP_OPTIONS& a, const SETUP_OPTIONS& b)
{
    for (const SETUP_OPTION& option : setup_option_table)
        if (a.*option.member != b.*option.member)
            return false;
    for (const SETUP_TEXT& text : setup_text_table)
        if (a.*text.member != b.*text.member)
            return false;
    return true;
}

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
    (void)is_luvan_setup_file(bytes);

    const SETUP_OPTIONS before;
    SETUP_OPTIONS s = before;
    const int result = convert_luvan_setup_bytes(bytes, s);
    if (result != 0 && result != 1)
        __builtin_trap();
    if (result == 0 && !same_setup(s, before))
        __builtin_trap();
    if (!texts_within_capacity(s))
        __builtin_trap();

    const int xmit = read_xmit_data(bytes, s);
    if (xmit != 0 && xmit != 1)
        __builtin_trap();
    if (!texts_within_capacity(s))
        __builtin_trap();
    if (xmit == 0 && (!s.SOT_TEXT.empty() || !s.EOT_TEXT.empty() || s.SOT_DELAY || s.EOT_DELAY))
        __builtin_trap();

    // The converted setup saves and reads back as it is.
    const std::vector<std::uint8_t> image = setup_file_image(s);
    SETUP_OPTIONS again;
    if (!read_setup_body(image, again) || !same_setup(again, s))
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
