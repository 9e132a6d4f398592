#pragma once
// A small JSON value with a reader and a writer, enough for kovra-tool's
// dump and convert. Objects keep their keys in insertion order so a dump
// lists fields in the order of the file.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kovra {

class Json {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Json() = default;
    static Json boolean(bool b);
    static Json number(double n);
    static Json string(std::string s);
    static Json array();
    static Json object();

    Type type() const { return type_; }
    bool is_null() const { return type_ == Type::Null; }
    bool is_object() const { return type_ == Type::Object; }
    bool is_array() const { return type_ == Type::Array; }
    bool is_string() const { return type_ == Type::String; }
    bool is_number() const { return type_ == Type::Number; }
    bool is_bool() const { return type_ == Type::Bool; }

    bool as_bool() const { return bool_; }
    double as_number() const { return number_; }
    const std::string& as_string() const { return string_; }
    const std::vector<Json>& items() const { return items_; }
    const std::vector<std::pair<std::string, Json>>& members() const { return members_; }

    // Arrays.
    Json& push(Json v);
    // Objects: set replaces an existing key in place.
    Json& set(const std::string& key, Json v);
    const Json* find(const std::string& key) const;

    // Writes the value with two-space indentation. Strings are escaped so
    // that any byte below 0x20 and any non-ASCII byte comes out as \u00XX.
    std::string dump(int indent = 0) const;

    // Parses a whole text; nullopt with a message in *error on a syntax
    // error. Nesting deeper than 200 levels is refused.
    static std::optional<Json> parse(const std::string& text, std::string* error = nullptr);

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
};

// Helpers for readers of dumped files: each gives nullopt when the key is
// missing or of the wrong type, or the number is not a whole number within
// [min, max].
std::optional<std::int64_t> json_int(const Json& obj, const std::string& key, std::int64_t min,
                                     std::int64_t max);
std::optional<std::string> json_str(const Json& obj, const std::string& key);

} // namespace kovra
