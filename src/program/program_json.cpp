#include "program/program_json.h"

#include "common/notation.h"
#include "program/program_file.h"
#include "program/program_model.h"

#include <array>
#include <cmath>

namespace kovra {

namespace {

template <typename T> struct Member {
    const char* name;
    T FIELD_DEFINITION::*member;
};

const std::array<Member<std::uint16_t>, 2> field_words = {{
    {"barcode_bit_values", &FIELD_DEFINITION::barcode_bit_values},
    {"manip_barcode_bit_values", &FIELD_DEFINITION::manip_barcode_bit_values},
}};

// Single bytes in file order; `code` marks the one-letter codes.
struct ByteMember {
    const char* name;
    std::uint8_t FIELD_DEFINITION::*member;
    bool code;
};
const std::array<ByteMember, 16> field_bytes = {{
    {"bit_values1", &FIELD_DEFINITION::bit_values1, false},
    {"input_type", &FIELD_DEFINITION::input_type, true},
    {"start_row", &FIELD_DEFINITION::start_row, false},
    {"start_col", &FIELD_DEFINITION::start_col, false},
    {"end_row", &FIELD_DEFINITION::end_row, false},
    {"end_col", &FIELD_DEFINITION::end_col, false},
    {"max_input", &FIELD_DEFINITION::max_input, false},
    {"min_input", &FIELD_DEFINITION::min_input, false},
    {"input_source", &FIELD_DEFINITION::input_source, true},
    {"output_format", &FIELD_DEFINITION::output_format, true},
    {"prefix_delay", &FIELD_DEFINITION::prefix_delay, false},
    {"suffix_delay", &FIELD_DEFINITION::suffix_delay, false},
    {"bit_values2", &FIELD_DEFINITION::bit_values2, false},
    {"strip_leading_chars", &FIELD_DEFINITION::strip_leading_chars, false},
    {"strip_trailing_chars", &FIELD_DEFINITION::strip_trailing_chars, false},
    {"data_manip_source", &FIELD_DEFINITION::data_manip_source, false},
}};

struct HeaderByte {
    const char* name;
    std::uint8_t PROGRAM_HEADER::*member;
    bool code;
};
const std::array<HeaderByte, 10> header_bytes = {{
    {"file_type", &PROGRAM_HEADER::file_type, true},
    {"header_count", &PROGRAM_HEADER::header_count, false},
    {"stored_headers", &PROGRAM_HEADER::stored_headers, false},
    {"interactive_headers", &PROGRAM_HEADER::interactive_headers, false},
    {"record_count", &PROGRAM_HEADER::record_count, false},
    {"stored_records", &PROGRAM_HEADER::stored_records, false},
    {"interactive_records", &PROGRAM_HEADER::interactive_records, false},
    {"sof_delay", &PROGRAM_HEADER::sof_delay, false},
    {"eof_delay", &PROGRAM_HEADER::eof_delay, false},
    {"bit_values", &PROGRAM_HEADER::bit_values, false},
}};

struct OptionMember {
    const char* name;
    unsigned GLOBAL_DATA_OPTIONS::*member;
    unsigned max;
};
const std::array<OptionMember, 7> option_numbers = {{
    {"field_compare", &GLOBAL_DATA_OPTIONS::field_compare, 65535},
    {"field_to_inc", &GLOBAL_DATA_OPTIONS::field_to_inc, 65535},
    // Any amount an increment text of a file can read as, so its dump converts back.
    {"amount_to_inc", &GLOBAL_DATA_OPTIONS::amount_to_inc, 4294967295u},
    {"mult_field_1", &GLOBAL_DATA_OPTIONS::mult_field_1, 65535},
    {"mult_field_2", &GLOBAL_DATA_OPTIONS::mult_field_2, 65535},
    {"mult_field_result", &GLOBAL_DATA_OPTIONS::mult_field_result, 65535},
    {"mult_field_operator", &GLOBAL_DATA_OPTIONS::mult_field_operator, 65535},
}};

Json code_json(std::uint8_t c)
{
    if (c > 0x20 && c < 0x7F && c != '/')
        return json_bytes(std::string(1, static_cast<char>(c)));
    return Json(c);
}

Json text_json(const std::string& stored)
{
    return json_bytes(translate_hex_to_string(stored));
}

bool fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

bool read_number(const Json& v, double max, double& out)
{
    if (!v.is_number())
        return false;
    const double d = v.get<double>();
    if (std::floor(d) != d || d < 0 || d > max)
        return false;
    out = d;
    return true;
}

bool read_byte(const Json& v, bool code, std::uint8_t& out, const std::string& where,
               std::string* error)
{
    if (code && v.is_string()) {
        const std::optional<std::string> c = json_string_bytes(v);
        if (!c || c->size() != 1)
            return fail(error, where + ": a code is one character or a number 0 to 255");
        out = static_cast<std::uint8_t>((*c)[0]);
        return true;
    }
    double d = 0;
    if (!read_number(v, 255, d))
        return fail(error, where + ": a whole number 0 to 255 expected");
    out = static_cast<std::uint8_t>(d);
    return true;
}

bool read_text(const Json& v, std::string& out, const std::string& where, std::string* error)
{
    const std::optional<std::string> notation = json_string_bytes(v);
    if (!notation)
        return fail(error, where + ": a text in the slash-hex notation expected");
    if (const std::size_t at = malformed_notation_at(*notation))
        return fail(error, where + ": character " + std::to_string(at) +
                               ": a slash stands for a byte only as // or with two hexadecimal "
                               "digits (/0D)");
    out = translate_string_to_hex(*notation);
    if (out.size() > program_text_capacity)
        return fail(error, where + ": longer than " + std::to_string(program_text_capacity) +
                               " bytes, more than a program file holds");
    return true;
}

// The programming window names a program after its file: the file name's
// stem in upper case. A name it could never give (lower case, a control
// character, a point or a slash, or a byte beyond ASCII, which the terminal
// cannot show) is refused rather than written into a file.
bool name_is_allowed(const std::string& name, const std::string& where, std::string* error)
{
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || (c >= 'a' && c <= 'z') || c == '.' || c == '/')
            return fail(error, where + ": a program name holds upper-case letters, digits and "
                                       "signs only, as the programming window names it (no "
                                       "lower case, '.', '/' or control characters)");
    }
    return true;
}

bool read_header(const Json& json, std::string* error)
{
    if (!json.is_object())
        return fail(error, "\"program_header\" must be an object");
    PROGRAM_HEADER& h = program.program_header;
    const Json* name_bytes = json_find(json, "name_bytes");
    for (const auto& [key, value] : json.items()) {
        const std::string where = "program_header." + key;
        if (key == "name") {
            if (name_bytes)
                continue; // the nine bytes say it all
            std::string name;
            if (!read_text(value, name, where, error))
                return false;
            if (name.size() > name_length)
                return fail(error, where + ": at most 9 characters");
            if (!name_is_allowed(name, where, error))
                return false;
            h.name.fill(0);
            for (std::size_t i = 0; i < name.size(); ++i)
                h.name[i] = static_cast<std::uint8_t>(name[i]);
            continue;
        }
        if (key == "name_bytes") {
            if (!value.is_array() || value.size() != name_length)
                return fail(error, where + ": an array of 9 numbers expected");
            for (std::size_t i = 0; i < name_length; ++i)
                if (!read_byte(value[i], false, h.name[i], where, error))
                    return false;
            if (!name_is_allowed(program_name(h), where, error))
                return false;
            continue;
        }
        if (key == "file_size") {
            double d = 0;
            if (!read_number(value, 4294967295.0, d))
                return fail(error, where + ": a whole number expected");
            h.file_size = static_cast<std::uint32_t>(d);
            continue;
        }
        if (key == "sof_text_handle" || key == "eof_text_handle") {
            if (!read_text(value, key == "sof_text_handle" ? h.sof_text_handle : h.eof_text_handle,
                           where, error))
                return false;
            continue;
        }
        bool known = false;
        for (const HeaderByte& b : header_bytes) {
            if (key != b.name)
                continue;
            known = true;
            if (!read_byte(value, b.code, h.*b.member, where, error))
                return false;
        }
        if (!known)
            return fail(error, "unknown key " + where);
    }
    return true;
}

bool read_field(const Json& json, FIELD_DEFINITION& f, const std::string& at, std::string* error)
{
    if (!json.is_object())
        return fail(error, at + " must be an object");
    init_field(f);
    for (const auto& [key, value] : json.items()) {
        const std::string where = at + "." + key;
        bool known = false;
        for (const Member<std::uint16_t>& w : field_words) {
            if (key != w.name)
                continue;
            known = true;
            double d = 0;
            if (!read_number(value, 65535, d))
                return fail(error, where + ": a whole number 0 to 65535 expected");
            f.*w.member = static_cast<std::uint16_t>(d);
        }
        for (const ByteMember& b : field_bytes) {
            if (key != b.name)
                continue;
            known = true;
            if (!read_byte(value, b.code, f.*b.member, where, error))
                return false;
        }
        for (const FIELD_TEXT& t : field_texts) {
            if (key != t.name)
                continue;
            known = true;
            if (!read_text(value, f.*t.member, where, error))
                return false;
        }
        if (!known)
            return fail(error, "unknown key " + where);
    }
    return true;
}

bool read_options(const Json& json, std::string* error)
{
    if (!json.is_object())
        return fail(error, "\"data_options\" must be an object");
    GLOBAL_DATA_OPTIONS& o = program.data_options;
    for (const auto& [key, value] : json.items()) {
        const std::string where = "data_options." + key;
        if (key == "dup_warning") {
            if (!value.is_boolean())
                return fail(error, where + ": true or false expected");
            o.dup_warning = value.get<bool>();
            continue;
        }
        bool known = false;
        for (const OptionMember& m : option_numbers) {
            if (key != m.name)
                continue;
            known = true;
            double d = 0;
            if (!read_number(value, m.max, d))
                return fail(error,
                            where + ": a whole number 0 to " + std::to_string(m.max) + " expected");
            o.*m.member = static_cast<unsigned>(d);
        }
        if (!known)
            return fail(error, "unknown key " + where);
    }
    return true;
}

} // namespace

Json program_to_json()
{
    const PROGRAM_HEADER& h = program.program_header;
    Json header = Json::object();
    header["file_size"] = Json(h.file_size);
    for (const HeaderByte& b : header_bytes) {
        if (std::string(b.name) == "sof_delay") {
            header["name"] = text_json(program_name(h));
            bool tail = false;
            for (std::size_t i = program_name(h).size(); i < name_length; ++i)
                tail = tail || h.name[i] != 0;
            if (tail) {
                Json bytes = Json::array();
                for (std::uint8_t c : h.name)
                    bytes.push_back(Json(c));
                header["name_bytes"] = bytes;
            }
        }
        header[b.name] = b.code ? code_json(h.*b.member) : Json(h.*b.member);
    }
    header["sof_text_handle"] = text_json(h.sof_text_handle);
    header["eof_text_handle"] = text_json(h.eof_text_handle);

    const GLOBAL_DATA_OPTIONS& o = program.data_options;
    Json options = Json::object();
    for (const OptionMember& m : option_numbers) {
        options[m.name] = Json(o.*m.member);
        if (std::string(m.name) == "amount_to_inc")
            options["dup_warning"] = Json(o.dup_warning);
    }

    Json fields = Json::array();
    for (const FIELD_DEFINITION& f : program.fields) {
        Json field = Json::object();
        for (const Member<std::uint16_t>& w : field_words)
            field[w.name] = Json(f.*w.member);
        for (const ByteMember& b : field_bytes)
            field[b.name] = b.code ? code_json(f.*b.member) : Json(f.*b.member);
        for (const FIELD_TEXT& t : field_texts)
            field[t.name] = text_json(f.*t.member);
        fields.push_back(field);
    }

    Json json = Json::object();
    json["kind"] = json_bytes("program");
    json["program_header"] = header;
    json["data_options"] = options;
    json["fields"] = fields;
    return json;
}

bool program_from_json(const Json& json, std::string* error)
{
    free_prog_memory();
    init_programming();
    program.lookup_string.clear();
    if (!json.is_object())
        return fail(error, "a program is a JSON object");
    if (json_str(json, "kind") != "program")
        return fail(error, "\"kind\" must be \"program\"");
    bool has_options = false;
    for (const auto& [key, value] : json.items()) {
        if (key == "kind")
            continue;
        if (key == "program_header") {
            if (!read_header(value, error))
                return false;
        } else if (key == "data_options") {
            has_options = true;
            if (!read_options(value, error))
                return false;
        } else if (key == "fields") {
            if (!value.is_array())
                return fail(error, "\"fields\" must be an array");
            if (value.size() > static_cast<std::size_t>(max_fields))
                return fail(error, "a program holds at most 250 fields");
            program.fields.clear();
            for (std::size_t i = 0; i < value.size(); ++i) {
                FIELD_DEFINITION f;
                if (!read_field(value[i], f, "fields[" + std::to_string(i) + "]", error))
                    return false;
                program.fields.append(std::move(f));
            }
        } else {
            return fail(error, "unknown key " + key);
        }
    }
    for (const FIELD_DEFINITION& f : program.fields) {
        if (!f.lookup_filename_handle.empty()) {
            program.lookup_string = f.lookup_filename_handle.substr(0, lookup_string_capacity);
            break;
        }
    }
    program.field_list_total = program.fields.count() + 1;
    if (!has_options)
        decode_global_data_options(true);
    return true;
}

} // namespace kovra
