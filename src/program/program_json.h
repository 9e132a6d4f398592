#pragma once
// The program in memory as JSON and back, for kovra-tool's dump and convert.
// Keys are the model's own field names; texts are in the slash-hex notation;
// codes (input_type, input_source, output_format, file_type) are one-letter
// strings when printable, numbers otherwise; every other value is a number.

#include "common/json.h"

#include <string>

namespace kovra {

// {"kind": "program", "program_header": {...}, "data_options": {...},
//  "fields": [{...}, ...]} from `program`. The name is given as "name"
// (up to its zero byte); when bytes after that zero are not all zero, the
// nine bytes follow as "name_bytes" so a file can be written back as it was.
Json program_to_json();

// Fills `program` (emptied first) from such JSON. Keys left out take the
// values of an empty program and, in fields, of a new field; unknown keys,
// values out of range, texts longer than a file can hold and more than 250
// fields are refused with a reason in *error. "data_options" left out are
// read from the fields' flags, as a load does.
bool program_from_json(const Json& json, std::string* error);

} // namespace kovra
