#pragma once
// The lines of the "Translate Database File" dialog's field list and the
// toggling of a field's choice, apart from the dialog that shows them.

#include "records/record_import.h"

#include <string>
#include <vector>

namespace kovra {

constexpr const char* end_of_fields_text = "<End Of Fields>";

// One line per field, "\tNo\t%s" or "\tYes\t%s" with its 19-character
// name, then "<End Of Fields>".
std::vector<std::string> translate_field_lines(const std::vector<FIELD_DESCRIPTOR>& fd_table);

// The line of one field as it shows its choice.
std::string translate_field_line(const FIELD_DESCRIPTOR& field);

// Toggles the choice of the field on line (the end line does not toggle).
// True when it toggled.
bool toggle_translate_field(std::vector<FIELD_DESCRIPTOR>& fd_table, int line);

} // namespace kovra
