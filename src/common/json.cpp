#include "common/json.h"

#include <cmath>
#include <cstdio>

namespace kovra {

Json json_bytes(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size());
    for (const unsigned char c : bytes) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return Json(std::move(utf8));
}

std::optional<std::string> json_string_bytes(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    // nlohmann hands over valid UTF-8 only; what is left is to keep the
    // characters that are one byte.
    const std::string& utf8 = value.get_ref<const std::string&>();
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const unsigned char next = static_cast<unsigned char>(utf8[++i]);
            bytes += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

namespace {

// Appends the UTF-8 string as a JSON string literal in ASCII.
void write_string(std::string& out, const std::string& utf8)
{
    out += '"';
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned c = static_cast<unsigned char>(utf8[i]);
        // Decode the character; the text is valid UTF-8 (nlohmann's own,
        // or json_bytes').
        unsigned extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) {
            c &= 0x3F >> extra;
            for (unsigned k = 0; k < extra && i + 1 < utf8.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        }
        char buf[16];
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || (c >= 0x7F && c <= 0xFFFF)) {
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else if (c > 0xFFFF) {
            const unsigned v = c - 0x10000;
            std::snprintf(buf, sizeof buf, "\\u%04X\\u%04X", 0xD800 + (v >> 10),
                          0xDC00 + (v & 0x3FF));
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void write_number(std::string& out, const Json& j)
{
    char buf[40];
    if (j.is_number_unsigned()) {
        std::snprintf(buf, sizeof buf, "%llu",
                      static_cast<unsigned long long>(j.get<std::uint64_t>()));
    } else if (j.is_number_integer()) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(j.get<std::int64_t>()));
    } else {
        const double n = j.get<double>();
        if (std::floor(n) == n && std::fabs(n) < 9.0e15)
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
        else
            std::snprintf(buf, sizeof buf, "%.17g", n);
    }
    out += buf;
}

void write(std::string& out, const Json& j, int indent, int level)
{
    const std::string pad(static_cast<std::size_t>(indent * (level + 1)), ' ');
    const std::string close_pad(static_cast<std::size_t>(indent * level), ' ');
    const char* nl = indent ? "\n" : "";
    if (j.is_null()) {
        out += "null";
    } else if (j.is_boolean()) {
        out += j.get<bool>() ? "true" : "false";
    } else if (j.is_number()) {
        write_number(out, j);
    } else if (j.is_string()) {
        write_string(out, j.get_ref<const std::string&>());
    } else if (j.is_array() || j.is_object()) {
        const bool object = j.is_object();
        if (j.empty()) {
            out += object ? "{}" : "[]";
            return;
        }
        out += object ? '{' : '[';
        out += nl;
        std::size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out += pad;
            if (object) {
                write_string(out, it.key());
                out += indent ? ": " : ":";
            }
            write(out, *it, indent, level + 1);
            if (i + 1 < j.size())
                out += ',';
            out += nl;
        }
        out += close_pad;
        out += object ? '}' : ']';
    } else {
        out += "null"; // binary and discarded values have no JSON form
    }
}

// The deepest nesting of arrays and objects in the text, strings skipped.
int nesting_depth(const std::string& text)
{
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::string json_dump(const Json& value, int indent)
{
    return json_dump(value, indent, 0);
}

std::string json_dump(const Json& value, int indent, int level)
{
    std::string out;
    write(out, value, indent, level);
    return out;
}

std::optional<Json> json_parse(const std::string& text, std::string* error)
{
    if (nesting_depth(text) > 200) {
        if (error)
            *error = "nested deeper than 200 levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        if (error) {
            // "[json.exception.parse_error.101] parse error at line 1, ..."
            std::string what = e.what();
            const auto close = what.find("] ");
            *error = close == std::string::npos ? what : what.substr(close + 2);
        }
        return std::nullopt;
    }
}

const Json* json_find(const Json& object, const std::string& key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::int64_t> json_int(const Json& object, const std::string& key, std::int64_t min,
                                     std::int64_t max)
{
    const Json* v = json_find(object, key);
    if (!v || !v->is_number())
        return std::nullopt;
    const double d = v->get<double>();
    if (std::floor(d) != d || d < static_cast<double>(min) || d > static_cast<double>(max))
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::optional<std::string> json_str(const Json& object, const std::string& key)
{
    const Json* v = json_find(object, key);
    if (!v)
        return std::nullopt;
    return json_string_bytes(*v);
}

} // namespace kovra
