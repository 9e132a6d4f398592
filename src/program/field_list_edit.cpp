#include "program/field_list_edit.h"

#include "common/app_name.h"
#include "common/shell_state.h"
#include "platform/prompts.h"
#include "program/program_model.h"

#include <cstdio>

namespace kovra {

namespace {

std::string with_number(const char* format, int number)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, format, number);
    return buf;
}

} // namespace

bool select_field_line(int index)
{
    program.field_list_selection = index;
    program.current_field = program.fields.at(index + 1);
    return program.current_field != nullptr;
}

bool field_line_selected()
{
    return program.fields.at(program.field_list_selection + 1) != nullptr;
}

bool insert_field()
{
    if (program.fields.count() >= max_fields) {
        prompts().message_box("Maximum number of Field Definitions allowed is 250.",
                              "Field Definition", Icon::Stop, Buttons::Ok);
        return false;
    }
    const int selection = program.field_list_selection;
    const bool on_field = program.fields.at(selection + 1) != nullptr;
    if (on_field) {
        const Answer a = prompts().message_box(
            with_number("Insert New Field Definition Before Field Definition #%d?", selection + 1),
            appName, Icon::Question, Buttons::YesNo);
        if (a != Answer::Yes)
            return false;
    }
    // On the end marker the new field goes after the last one, which is
    // the same position as the marker's line.
    const int position = on_field ? selection + 1 : program.fields.count() + 1;
    FIELD_DEFINITION* f = program.fields.insert_before(position);
    if (!f)
        return false;
    init_field(*f);
    program.current_field = f;
    program.field_list_selection = position - 1;
    program.field_list_total = program.fields.count() + 1;
    program.new_field = true;
    return true;
}

bool delete_field()
{
    const int selection = program.field_list_selection;
    FIELD_DEFINITION* f = program.fields.at(selection + 1);
    if (!f)
        return false;
    const Answer a =
        prompts().message_box(with_number("Delete Field Definition #%d?", selection + 1), appName,
                              Icon::Question, Buttons::YesNo);
    if (a != Answer::Yes)
        return false;
    program.fields.remove(selection + 1);
    program.field_list_total = program.fields.count() + 1;
    program.current_field = program.fields.at(selection + 1);
    program.file_changed = true;
    return true;
}

void discard_new_field()
{
    const int position = program.fields.position_of(program.current_field);
    if (position == 0)
        return;
    program.fields.remove(position);
    program.field_list_total = program.fields.count() + 1;
    program.current_field = program.fields.at(position);
    program.new_field = false;
}

} // namespace kovra
