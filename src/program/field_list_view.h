#pragma once
// The field list of the programming window as text: one line per field and
// the end marker, the column headings and the tab stops, and the rebuild of
// the list from the model (which also decodes the global data options).

#include "program/program_model.h"

#include <array>
#include <string>
#include <vector>

namespace kovra {

inline const std::string end_of_program_line = "<<END OF PROGRAM>>";

// Tab stops of the list, in dialog units (a quarter of the average
// character width).
constexpr std::array<int, 7> field_list_tab_stops = {26, 60, 96, 228, 244, 262, 296};

// The two-line column headings, one entry per column, the lines separated
// by '\n': "Input\n#", "Record\nType", ...
const std::array<std::string, 8>& field_list_headings();

// The display texts of the codes, as the list shows them.
std::string input_type_list_text(std::uint8_t input_type);       // "Data" ... "Unknown"
std::string input_source_list_text(std::uint8_t input_source);   // right-aligned in 11
std::string output_format_list_text(std::uint8_t output_format); // " Left Justify" ...

// The eight columns of one line: number, "Header"/"Record", type, the first
// 30 bytes of the stored prompt, max, min (both "%3d"), source and format.
std::array<std::string, 8> field_list_columns(int number, const FIELD_DEFINITION& field);

// The columns joined by tab characters: the line exactly as
// "%3d\t%s\t%s\t%s\t%3d\t%3d\t%s\t%s" formats it.
std::string field_list_line(int number, const FIELD_DEFINITION& field);

// update_field_list: the lines of the list (fields, then the end marker),
// after making the model's list state agree with them: field_list_total is
// the number of fields plus one, field_list_selection is kept (brought back
// onto the list when it lies outside), current_field is the field at that
// line (nullptr on the end marker), the global data options are decoded
// from the fields (with reset, set to 0 first), and no_lookup_target is
// cleared when a field with input source Lookup File is listed.
std::vector<std::string> update_field_list(bool reset);

} // namespace kovra
