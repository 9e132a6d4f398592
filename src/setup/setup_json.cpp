#include "setup/setup_json.h"

#include "common/notation.h"

#include <cmath>

namespace kovra {

namespace {

std::string shown_form(const SETUP_TEXT& text, const std::string& held)
{
    return text.form == SetupTextForm::decoded ? translate_hex_to_string(held) : held;
}

std::string held_form(const SETUP_TEXT& text, const std::string& shown)
{
    if (text.form == SetupTextForm::decoded)
        return translate_string_to_hex(shown);
    // A zero byte would end the text in the file.
    return shown.substr(0, shown.find('\0'));
}

bool fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

Json setup_to_json(const SETUP_OPTIONS& options)
{
    Json json = Json::object();
    json["kind"] = json_bytes("setup");
    for (const SETUP_OPTION& option : setup_option_table)
        json[option.name] = Json(options.*option.member);
    for (const SETUP_TEXT& text : setup_text_table)
        json[text.name] = json_bytes(shown_form(text, options.*text.member));
    return json;
}

bool setup_from_json(const Json& json, SETUP_OPTIONS& out, std::string* error)
{
    if (!json.is_object())
        return fail(error, "a setup is a JSON object");
    SETUP_OPTIONS read = out;
    for (const auto& [key, value] : json.items()) {
        if (key == "kind") {
            if (json_string_bytes(value) != "setup")
                return fail(error, "\"kind\" must be \"setup\"");
            continue;
        }
        bool known = false;
        for (const SETUP_OPTION& option : setup_option_table) {
            if (key != option.name)
                continue;
            known = true;
            const double number = value.is_number() ? value.get<double>() : -1;
            if (!(number >= 0 && number <= 255) || std::floor(number) != number)
                return fail(error, key + ": a whole number from 0 to 255 is needed");
            read.*option.member = static_cast<std::uint8_t>(number);
        }
        for (const SETUP_TEXT& text : setup_text_table) {
            if (key != text.name)
                continue;
            known = true;
            const std::optional<std::string> shown = json_string_bytes(value);
            if (!shown)
                return fail(error, key + ": a text is needed");
            if (text.form == SetupTextForm::decoded)
                if (const std::size_t at = malformed_notation_at(*shown))
                    return fail(error, key + ": character " + std::to_string(at) +
                                           ": a slash stands for a byte only as // or with two "
                                           "hexadecimal digits (/0D)");
            std::string held = held_form(text, *shown);
            if (held.size() + 1 > text.capacity)
                return fail(error,
                            key + ": longer than " + std::to_string(text.capacity - 1) + " bytes");
            read.*text.member = std::move(held);
        }
        if (!known)
            return fail(error, "unknown key \"" + key + "\"");
    }
    out = std::move(read);
    return true;
}

} // namespace kovra
