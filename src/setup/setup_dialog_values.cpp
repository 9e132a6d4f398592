#include "setup/setup_dialog_values.h"

#include "common/notation.h"

#include <algorithm>

namespace kovra {

namespace {

int selection(const SetupControl& c, std::uint8_t value)
{
    if (c.first_unless_one)
        return value == 1 ? 1 : 0;
    return value < c.entries.size() ? value : -1;
}

// The longest start of a notation text that fits in cap characters and ends
// between two of its characters, never inside a "/XX" or "//".
std::size_t notation_cut(const std::string& text, std::size_t cap)
{
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t next = end + 1;
        if (text[end] == '/')
            next = end + (end + 1 < text.size() && text[end + 1] == '/' ? 2 : 3);
        if (next > cap)
            break;
        end = next;
    }
    return std::min(end, text.size());
}

std::string stored_text(const SetupControl& c, const std::string& shown)
{
    // A field cannot hold a zero byte, and the file ends a text at one.
    std::string typed = shown.substr(0, shown.find('\0'));
    std::string bytes =
        c.form == SetupTextForm::decoded ? translate_string_to_hex(typed) : std::move(typed);
    const std::size_t cap = text_capacity(c);
    // Normalising can lengthen a full field (a byte above 127 typed as one
    // character becomes three), so the cut may fall inside a sequence.
    if (bytes.size() > cap)
        bytes.resize(c.form == SetupTextForm::notation ? notation_cut(bytes, cap) : cap);
    return bytes;
}

} // namespace

std::size_t text_capacity(const SetupControl& control)
{
    for (const SETUP_TEXT& t : setup_text_table)
        if (t.member == control.text)
            return t.capacity - 1;
    return control.max_chars;
}

ControlValue shown_value(const SetupControl& c, const SETUP_OPTIONS& s)
{
    ControlValue v;
    switch (c.kind) {
    case SetupControlKind::flag_bit:
        v.number = ((s.*c.byte) >> c.bit) & 1;
        break;
    case SetupControlKind::check:
        v.number = (s.*c.byte) != 0 ? 1 : 0;
        break;
    case SetupControlKind::list:
    case SetupControlKind::radio:
        v.number = selection(c, s.*c.byte);
        break;
    case SetupControlKind::number:
        v.number = s.*c.byte;
        break;
    case SetupControlKind::text:
        v.text = c.form == SetupTextForm::decoded ? translate_hex_to_string(s.*c.text) : s.*c.text;
        break;
    }
    return v;
}

std::vector<ControlValue> shown_values(const SetupDialogSpec& dialog, const SETUP_OPTIONS& s)
{
    std::vector<ControlValue> values;
    values.reserve(dialog.controls.size());
    for (const SetupControl& c : dialog.controls)
        values.push_back(shown_value(c, s));
    return values;
}

void store_values(const SetupDialogSpec& dialog, const std::vector<ControlValue>& values,
                  SETUP_OPTIONS& s)
{
    const std::size_t n = std::min(values.size(), dialog.controls.size());
    for (std::size_t i = 0; i < n; ++i) {
        const SetupControl& c = dialog.controls[i];
        const ControlValue& v = values[i];
        // The non-portable mode's rule covers every value: whatever is not
        // "RS232 Serial" is stored as "Keyboard Wedge".
        if (v == shown_value(c, s) && !c.first_unless_one)
            continue;
        switch (c.kind) {
        case SetupControlKind::flag_bit: {
            const auto mask = static_cast<std::uint8_t>(1u << c.bit);
            std::uint8_t& byte = s.*c.byte;
            byte = static_cast<std::uint8_t>(v.number ? (byte | mask) : (byte & ~mask));
            break;
        }
        case SetupControlKind::check:
            s.*c.byte = v.number ? 1 : 0;
            break;
        case SetupControlKind::list:
        case SetupControlKind::radio:
            if (v.number >= 0 && static_cast<std::size_t>(v.number) < c.entries.size())
                s.*c.byte = static_cast<std::uint8_t>(v.number);
            break;
        case SetupControlKind::number:
            s.*c.byte = static_cast<std::uint8_t>(std::clamp(v.number, 0, 255));
            break;
        case SetupControlKind::text:
            s.*c.text = stored_text(c, v.text);
            break;
        }
    }
}

void set_check(const SetupDialogSpec& dialog, std::vector<ControlValue>& values, std::size_t index,
               bool checked)
{
    if (index >= values.size() || index >= dialog.controls.size())
        return;
    values[index].number = checked ? 1 : 0;
    const int other = dialog.controls[index].excludes;
    if (checked && other >= 0 && static_cast<std::size_t>(other) < values.size())
        values[static_cast<std::size_t>(other)].number = 0;
}

std::size_t text_field_limit(const SetupControl& control, const std::string& shown)
{
    return std::max(control.max_chars, shown.size());
}

} // namespace kovra
