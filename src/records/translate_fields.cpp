#include "records/translate_fields.h"

namespace kovra {

std::string translate_field_line(const FIELD_DESCRIPTOR& field)
{
    return std::string(field.import_field ? "\tYes\t" : "\tNo\t") + field.field_name;
}

std::vector<std::string> translate_field_lines(const std::vector<FIELD_DESCRIPTOR>& fd_table)
{
    std::vector<std::string> lines;
    lines.reserve(fd_table.size() + 1);
    for (const FIELD_DESCRIPTOR& f : fd_table)
        lines.push_back(translate_field_line(f));
    lines.push_back(end_of_fields_text);
    return lines;
}

bool toggle_translate_field(std::vector<FIELD_DESCRIPTOR>& fd_table, int line)
{
    if (line < 0 || static_cast<std::size_t>(line) >= fd_table.size())
        return false;
    FIELD_DESCRIPTOR& f = fd_table[static_cast<std::size_t>(line)];
    f.import_field = !f.import_field;
    return true;
}

} // namespace kovra
