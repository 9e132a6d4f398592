#include "common/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kovra {

Json Json::boolean(bool b)
{
    Json j;
    j.type_ = Type::Bool;
    j.bool_ = b;
    return j;
}

Json Json::number(double n)
{
    Json j;
    j.type_ = Type::Number;
    j.number_ = n;
    return j;
}

Json Json::string(std::string s)
{
    Json j;
    j.type_ = Type::String;
    j.string_ = std::move(s);
    return j;
}

Json Json::array()
{
    Json j;
    j.type_ = Type::Array;
    return j;
}

Json Json::object()
{
    Json j;
    j.type_ = Type::Object;
    return j;
}

Json& Json::push(Json v)
{
    items_.push_back(std::move(v));
    return items_.back();
}

Json& Json::set(const std::string& key, Json v)
{
    for (auto& m : members_) {
        if (m.first == key) {
            m.second = std::move(v);
            return m.second;
        }
    }
    members_.emplace_back(key, std::move(v));
    return members_.back().second;
}

const Json* Json::find(const std::string& key) const
{
    for (const auto& m : members_)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

namespace {

void escape(std::string& out, const std::string& s)
{
    out += '"';
    for (unsigned char c : s) {
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void write(std::string& out, const Json& j, int indent, int level)
{
    const std::string pad(static_cast<std::size_t>(indent * (level + 1)), ' ');
    const std::string close_pad(static_cast<std::size_t>(indent * level), ' ');
    const char* nl = indent ? "\n" : "";
    switch (j.type()) {
    case Json::Type::Null:
        out += "null";
        break;
    case Json::Type::Bool:
        out += j.as_bool() ? "true" : "false";
        break;
    case Json::Type::Number: {
        const double n = j.as_number();
        char buf[40];
        if (std::floor(n) == n && std::fabs(n) < 9.0e15)
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(n));
        else
            std::snprintf(buf, sizeof buf, "%.17g", n);
        out += buf;
        break;
    }
    case Json::Type::String:
        escape(out, j.as_string());
        break;
    case Json::Type::Array:
        if (j.items().empty()) {
            out += "[]";
            break;
        }
        out += '[';
        out += nl;
        for (std::size_t i = 0; i < j.items().size(); ++i) {
            out += pad;
            write(out, j.items()[i], indent, level + 1);
            if (i + 1 < j.items().size())
                out += ',';
            out += nl;
        }
        out += close_pad + "]";
        break;
    case Json::Type::Object:
        if (j.members().empty()) {
            out += "{}";
            break;
        }
        out += '{';
        out += nl;
        for (std::size_t i = 0; i < j.members().size(); ++i) {
            out += pad;
            escape(out, j.members()[i].first);
            out += indent ? ": " : ":";
            write(out, j.members()[i].second, indent, level + 1);
            if (i + 1 < j.members().size())
                out += ',';
            out += nl;
        }
        out += close_pad + "}";
        break;
    }
}

class Parser {
public:
    explicit Parser(const std::string& t) : t_(t) {}

    std::optional<Json> run(std::string* error)
    {
        auto v = value(0);
        skip();
        if (v && pos_ != t_.size())
            fail("unexpected text after the value");
        if (!error_.empty()) {
            if (error)
                *error = error_ + " at offset " + std::to_string(pos_);
            return std::nullopt;
        }
        return v;
    }

private:
    void fail(const std::string& m)
    {
        if (error_.empty())
            error_ = m;
    }
    void skip()
    {
        while (pos_ < t_.size() &&
               (t_[pos_] == ' ' || t_[pos_] == '\n' || t_[pos_] == '\r' || t_[pos_] == '\t'))
            ++pos_;
    }
    bool literal(const char* word)
    {
        const std::string w(word);
        if (t_.compare(pos_, w.size(), w) == 0) {
            pos_ += w.size();
            return true;
        }
        return false;
    }

    std::optional<Json> value(int depth)
    {
        if (depth > 200) {
            fail("nesting too deep");
            return std::nullopt;
        }
        skip();
        if (pos_ >= t_.size()) {
            fail("unexpected end of text");
            return std::nullopt;
        }
        const char c = t_[pos_];
        if (c == '{')
            return object(depth);
        if (c == '[')
            return array(depth);
        if (c == '"') {
            auto s = str();
            if (!s)
                return std::nullopt;
            return Json::string(*s);
        }
        if (literal("true"))
            return Json::boolean(true);
        if (literal("false"))
            return Json::boolean(false);
        if (literal("null"))
            return Json();
        if (c == '-' || (c >= '0' && c <= '9'))
            return num();
        fail("unexpected character");
        return std::nullopt;
    }

    std::optional<Json> num()
    {
        const std::size_t start = pos_;
        if (t_[pos_] == '-')
            ++pos_;
        while (pos_ < t_.size() &&
               ((t_[pos_] >= '0' && t_[pos_] <= '9') || t_[pos_] == '.' || t_[pos_] == 'e' ||
                t_[pos_] == 'E' || t_[pos_] == '+' || t_[pos_] == '-'))
            ++pos_;
        const std::string s = t_.substr(start, pos_ - start);
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d)) {
            fail("bad number");
            return std::nullopt;
        }
        return Json::number(d);
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    static void utf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::optional<std::string> str()
    {
        ++pos_; // opening quote
        std::string out;
        while (pos_ < t_.size()) {
            const char c = t_[pos_++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= t_.size())
                break;
            const char e = t_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (pos_ + 4 > t_.size()) {
                    fail("short \\u escape");
                    return std::nullopt;
                }
                unsigned cp = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hex(t_[pos_++]);
                    if (h < 0) {
                        fail("bad \\u escape");
                        return std::nullopt;
                    }
                    cp = cp * 16 + static_cast<unsigned>(h);
                }
                // \u0000 to \u00FF stand for single bytes: that is how the
                // writer spells them, and texts here are bytes, not Unicode.
                if (cp < 0x100)
                    out += static_cast<char>(cp);
                else
                    utf8(out, cp);
                break;
            }
            default:
                fail("bad escape");
                return std::nullopt;
            }
        }
        fail("unterminated string");
        return std::nullopt;
    }

    std::optional<Json> array(int depth)
    {
        ++pos_;
        Json a = Json::array();
        skip();
        if (pos_ < t_.size() && t_[pos_] == ']') {
            ++pos_;
            return a;
        }
        for (;;) {
            auto v = value(depth + 1);
            if (!v)
                return std::nullopt;
            a.push(std::move(*v));
            skip();
            if (pos_ < t_.size() && t_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < t_.size() && t_[pos_] == ']') {
                ++pos_;
                return a;
            }
            fail("expected , or ]");
            return std::nullopt;
        }
    }

    std::optional<Json> object(int depth)
    {
        ++pos_;
        Json o = Json::object();
        skip();
        if (pos_ < t_.size() && t_[pos_] == '}') {
            ++pos_;
            return o;
        }
        for (;;) {
            skip();
            if (pos_ >= t_.size() || t_[pos_] != '"') {
                fail("expected a key");
                return std::nullopt;
            }
            auto k = str();
            if (!k)
                return std::nullopt;
            skip();
            if (pos_ >= t_.size() || t_[pos_] != ':') {
                fail("expected :");
                return std::nullopt;
            }
            ++pos_;
            auto v = value(depth + 1);
            if (!v)
                return std::nullopt;
            o.set(*k, std::move(*v));
            skip();
            if (pos_ < t_.size() && t_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < t_.size() && t_[pos_] == '}') {
                ++pos_;
                return o;
            }
            fail("expected , or }");
            return std::nullopt;
        }
    }

    const std::string& t_;
    std::size_t pos_ = 0;
    std::string error_;
};

} // namespace

std::string Json::dump(int indent) const
{
    std::string out;
    write(out, *this, indent, 0);
    return out;
}

std::optional<Json> Json::parse(const std::string& text, std::string* error)
{
    return Parser(text).run(error);
}

std::optional<std::int64_t> json_int(const Json& obj, const std::string& key, std::int64_t min,
                                     std::int64_t max)
{
    const Json* v = obj.find(key);
    if (!v || !v->is_number())
        return std::nullopt;
    const double d = v->as_number();
    if (std::floor(d) != d || d < static_cast<double>(min) || d > static_cast<double>(max))
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::optional<std::string> json_str(const Json& obj, const std::string& key)
{
    const Json* v = obj.find(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return v->as_string();
}

} // namespace kovra
