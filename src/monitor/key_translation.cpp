#include "monitor/key_translation.h"

#include "monitor/monitor_lines.h"
#include "monitor/monitor_settings.h"

#include <cstdio>
#include <string_view>

namespace kovra {

namespace {

std::string hex_text(std::uint32_t code)
{
    char text[16];
    // 255 gets a leading 0 ({0FFH}), as an assembler writes a number that
    // begins with a letter.
    std::snprintf(text, sizeof text, code == 255 ? "{0%02XH}" : "{%02XH}", code);
    return text;
}

std::string wrap(std::string text, bool control, bool alt)
{
    if (!control && !alt)
        return text;
    std::string wrapped = "{";
    if (control)
        wrapped += "Ctrl ";
    if (alt)
        wrapped += "Alt ";
    return wrapped + text + "}";
}

// The unwrapped text of a PC key.
std::string key_text(std::uint32_t vKey, bool shift, bool caps_lock)
{
    switch (vKey) {
    case vk::back:
        return "{BS}";
    case vk::tab:
        return "{tab}";
    case vk::clear:
        return "{CLEAR}";
    case vk::enter:
        return "{CR}";
    case vk::pause:
        return "{PAUSE}";
    case vk::escape:
        return "{ESC}";
    case vk::space:
        return " ";
    case vk::prior:
        return "{PgUp}";
    case vk::next:
        return "{PgDn}";
    case vk::end:
        return "{END}";
    case vk::home:
        return "{HOME}";
    case vk::left:
        return "{Left}";
    case vk::up:
        return "{Up}";
    case vk::right:
        return "{Right}";
    case vk::down:
        return "{Down}";
    case vk::select:
        return "{Select}";
    case vk::execute:
        return "{Execute}";
    case vk::snapshot:
        return "{PrtScr}";
    case vk::insert:
        return "{INS}";
    case vk::del:
        return "{DEL}";
    case vk::help:
        return "{HELP}";
    case vk::multiply:
        return "*";
    case vk::add:
        return "+";
    case vk::separator:
        return "{SEP}";
    case vk::subtract:
        return "-";
    case vk::decimal:
        return ".";
    case vk::divide:
        return "/";
    case vk::numlock:
        return {};
    case vk::scroll:
        return "{ScrollLck}";
    case vk::oem_1:
        return shift ? ":" : ";";
    case vk::oem_plus:
        return shift ? "+" : "=";
    case vk::oem_comma:
        return shift ? "<" : ",";
    case vk::oem_minus:
        return shift ? "_" : "-";
    case vk::oem_period:
        return shift ? ">" : ".";
    case vk::oem_2:
        return shift ? "?" : "/";
    case vk::oem_3:
        return shift ? "~" : "`";
    case vk::oem_4:
        return shift ? "{" : "[";
    case vk::oem_5:
        return shift ? "|" : "\\";
    case vk::oem_6:
        return shift ? "}" : "]";
    case vk::oem_7:
        return shift ? "\"" : "'";
    }
    if (vKey >= '0' && vKey <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return std::string(1, shift ? shifted[vKey - '0'] : static_cast<char>(vKey));
    }
    if (vKey >= 'A' && vKey <= 'Z') {
        const bool upper = shift != caps_lock;
        return std::string(1, static_cast<char>(upper ? vKey : vKey - 'A' + 'a'));
    }
    if (vKey >= vk::numpad0 && vKey <= vk::numpad0 + 9)
        return std::string(1, static_cast<char>('0' + (vKey - vk::numpad0)));
    if (vKey >= vk::f1 && vKey <= vk::f24)
        return "{F" + std::to_string(vKey - vk::f1 + 1) + "}";
    return hex_text(vKey);
}

const char* const control_names[32] = {
    "{NUL}", "{SOH}", "{STX}", "{ETX}", "{EOT}", "{ENQ}", "{ACK}", "{BEL}",
    "{BS}",  "{HT}",  "{LF}",  "{VT}",  "{FF}",  "{CR}",  "{SO}",  "{SI}",
    "{DLE}", "{DC1}", "{DC2}", "{DC3}", "{DC4}", "{NAK}", "{SYN}", "{ETB}",
    "{CAN}", "{EM}",  "{SUB}", "{ESC}", "{FS}",  "{GS}",  "{RS}",  "{US}",
};

struct SpecialKey {
    const char* text;
    std::uint8_t low;
    std::uint8_t high;
};

constexpr SpecialKey special_keys_table[] = {
    {"{PgUp}", 0x0B, 0x92}, {"{PgDn}", 0x0C, 0x93}, {"{HOME}", 0x05, 0x94}, {"{END}", 0x06, 0x95},
    {"{DEL}", 0x07, 0x96},  {"{INS}", 0x10, 0x97},  {"{Left}", 0x01, 0x98}, {"{Right}", 0x02, 0x99},
    {"{Up}", 0x03, 0x9A},   {"{Down}", 0x04, 0x9B},
};

// The texts a byte can show as itself: printable characters, and the
// hexadecimal texts of 7FH to FFH, made once.
struct ByteTexts {
    std::string text[256];
    ByteTexts()
    {
        for (int b = 0x20; b <= 0x7E; ++b)
            text[b] = std::string(1, static_cast<char>(b));
        for (int b = 0x7F; b <= 0xFF; ++b)
            text[b] = hex_text(static_cast<std::uint32_t>(b));
    }
};

const std::string_view function_key_texts[11] = {"",     "{F1}", "{F2}", "{F3}", "{F4}", "{F5}",
                                                 "{F6}", "{F7}", "{F8}", "{F9}", "{F10}"};

// The unwrapped text of a received byte; empty for a code that shows
// nothing, after switching mods where it is a modifier code. The text is
// one of the tables' own, so the capture of a byte allocates nothing.
std::string_view byte_text(std::uint8_t b, std::uint32_t func_keys, std::uint32_t special_keys,
                           SerialModifiers& mods)
{
    static const ByteTexts plain;
    const bool func_lower = func_keys == 1 || func_keys == 3;
    const bool func_upper = func_keys == 2 || func_keys == 3;
    const bool spec_lower = special_keys == 1 || special_keys == 3;
    const bool spec_upper = special_keys == 2 || special_keys == 3;

    if (func_upper && b >= 0x81 && b <= 0x8A)
        return function_key_texts[b - 0x80];
    if (func_lower && b >= 0x11 && b <= 0x1A)
        return function_key_texts[b - 0x10];
    if (spec_lower) {
        switch (b) {
        case 0x1E:
            mods.serial_alt_on = 1;
            return {};
        case 0x1F:
            mods.serial_alt_on = 0;
            return {};
        case 0x1C:
            mods.serial_ctrl_on = 1;
            return {};
        case 0x1D:
            mods.serial_ctrl_on = 0;
            return {};
        }
    }
    if (spec_upper) {
        switch (b) {
        case 0x8C:
            mods.serial_alt_on = 1;
            return {};
        case 0x8D:
            mods.serial_alt_on = 0;
            return {};
        case 0x8E:
            mods.serial_ctrl_on = 1;
            return {};
        case 0x8F:
            mods.serial_ctrl_on = 0;
            return {};
        }
    }
    if ((spec_lower && (b == 0x0E || b == 0x0F)) || (spec_upper && (b == 0x90 || b == 0x91)))
        return {};
    if (spec_lower || spec_upper)
        for (const SpecialKey& k : special_keys_table)
            if ((spec_lower && b == k.low) || (spec_upper && b == k.high))
                return k.text;
    if (b < 0x20)
        return control_names[b];
    return plain.text[b];
}

} // namespace

std::string winkey_text(std::uint32_t vKey, bool shift, bool alt, bool control, bool caps_lock)
{
    // The modifier keys and Caps Lock only change how other keys show.
    if (vKey == vk::shift || vKey == vk::control || vKey == vk::menu || vKey == vk::capital)
        return {};
    std::string text = key_text(vKey, shift, caps_lock);
    if (text.empty())
        return text;
    return wrap(std::move(text), control, alt);
}

std::string serkey_text(std::uint8_t byte, std::uint32_t func_keys, std::uint32_t special_keys,
                        SerialModifiers& mods)
{
    const std::string_view text = byte_text(byte, func_keys, special_keys, mods);
    if (text.empty())
        return {};
    return wrap(std::string(text), mods.serial_ctrl_on != 0, mods.serial_alt_on != 0);
}

void write_winkey(MonitorLines& lines, std::uint32_t vKey, bool shift, bool alt, bool control,
                  bool caps_lock)
{
    const std::string text = winkey_text(vKey, shift, alt, control, caps_lock);
    if (!text.empty())
        write_string(lines, text);
}

void write_serkey(MonitorLines& lines, std::uint8_t byte)
{
    SerialModifiers mods{monitor.serial_ctrl_on, monitor.serial_alt_on};
    const std::string_view text =
        byte_text(byte, monitor.mon_com_setup.func_keys, monitor.mon_com_setup.special_keys, mods);
    monitor.serial_ctrl_on = mods.serial_ctrl_on;
    monitor.serial_alt_on = mods.serial_alt_on;
    if (text.empty())
        return;
    if (mods.serial_ctrl_on || mods.serial_alt_on)
        write_string(lines,
                     wrap(std::string(text), mods.serial_ctrl_on != 0, mods.serial_alt_on != 0));
    else
        write_string(lines, text);
}

} // namespace kovra
