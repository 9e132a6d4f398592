// Bytes from the serial line through the monitor's translation and line
// building, with the key encodings and translate CR taken from the first
// byte: lines of at most 40 characters holding exactly the translated texts
// in order, a line ended only by a {CR} (when translated) or by a text that
// did not fit, a view told every change, and the lines surviving a save and
// a load.

#include "monitor/capture_file.h"
#include "monitor/key_translation.h"
#include "monitor/monitor_lines.h"
#include "monitor/monitor_settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds the lines again from what the view is told.
class Mirror : public kovra::LineListener {
public:
    void line_begun(std::size_t index) override
    {
        if (index != lines.size() + 1)
            __builtin_trap();
        lines.emplace_back();
    }
    void text_appended(std::size_t index, std::size_t column, std::string_view text) override
    {
        if (index != lines.size() || column != lines.back().size())
            __builtin_trap();
        lines.back().append(text);
    }
    std::vector<std::string> lines;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    if (size == 0)
        return 0;
    reset_monitor_state();
    mon_com_setup.func_keys = data[0] & 3;
    mon_com_setup.special_keys = (data[0] >> 2) & 3;
    const bool cr = (data[0] & 0x10) != 0;
    translate_cr = cr ? 1 : 0;

    MonitorLines lines;
    Mirror mirror;
    lines.set_listener(&mirror);
    SerialModifiers mods;
    std::vector<std::string> texts;
    for (std::size_t i = 1; i < size; ++i) {
        write_serkey(lines, data[i]);
        std::string t =
            serkey_text(data[i], mon_com_setup.func_keys, mon_com_setup.special_keys, mods);
        if (t.size() > 39)
            __builtin_trap();
        if (!t.empty())
            texts.push_back(std::move(t));
    }
    if (mods.serial_ctrl_on != monitor.serial_ctrl_on ||
        mods.serial_alt_on != monitor.serial_alt_on)
        __builtin_trap();
    const std::vector<std::string> got = lines.lines();
    if (got != mirror.lines || got.size() != lines.count())
        __builtin_trap();

    // The texts, in order, fill the lines: a line ends where the next text
    // did not fit or, with translate CR, after a text holding CR.
    std::size_t li = 0, col = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::string& t = texts[k];
        if (li >= got.size())
            __builtin_trap();
        if (col + t.size() > mon_line_width && col > 0) {
            if (col != got[li].size())
                __builtin_trap();
            ++li;
            col = 0;
        }
        if (li >= got.size() || got[li].compare(col, t.size(), t) != 0)
            __builtin_trap();
        col += t.size();
        if (cr && t.find("CR") != std::string::npos) {
            if (col != got[li].size())
                __builtin_trap();
            ++li;
            col = 0;
        }
    }
    // Nothing more than the texts; the last line is the one still forming.
    if (!texts.empty() && (li + 1 != got.size() || col != got[li].size()))
        __builtin_trap();
    for (const std::string& l : got)
        if (l.size() > mon_line_width)
            __builtin_trap();
    if (capture_lines(capture_bytes(got)) != got)
        __builtin_trap();
    lines.set_listener(nullptr);
    return 0;
}
