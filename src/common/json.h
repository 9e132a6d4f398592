#pragma once
// The JSON of kovra-tool's dump and convert. Values are nlohmann's, with
// keys kept in insertion order so a dump lists fields in the order of the
// file. Texts of the terminal's files are bytes, not UTF-8: at this edge
// every byte becomes the character of the same number (U+0000 to U+00FF)
// and back, so any byte survives a dump and a convert.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kovra {

using Json = nlohmann::ordered_json;

// A JSON string whose characters are the bytes.
Json json_bytes(std::string_view bytes);
// The bytes of a JSON string made by json_bytes (or typed by hand); nullopt
// when the value is no string or holds a character above U+00FF.
std::optional<std::string> json_string_bytes(const Json& value);

// The value as text, indented by indent spaces a level (0: on one line).
// Characters below U+0020 and from U+007F come out as \u00XX (\n and \t as
// themselves escaped), so a dump is plain ASCII.
std::string json_dump(const Json& value, int indent = 2);
// The same as it stands level levels deep in a larger document: its inner
// lines indented by indent * (level + 1), its closing bracket by indent *
// level, so that a document can be written in pieces.
std::string json_dump(const Json& value, int indent, int level);

// Parses a whole text; nullopt with the reason in *error when it is no
// JSON. Nesting deeper than 200 levels is refused before parsing.
std::optional<Json> json_parse(const std::string& text, std::string* error = nullptr);

// The member named key of an object, or nullptr.
const Json* json_find(const Json& object, const std::string& key);

// Helpers for readers of dumped files: each gives nullopt when the key is
// missing or of the wrong type, or the number is not a whole number within
// [min, max].
std::optional<std::int64_t> json_int(const Json& object, const std::string& key, std::int64_t min,
                                     std::int64_t max);
std::optional<std::string> json_str(const Json& object, const std::string& key);

} // namespace kovra
