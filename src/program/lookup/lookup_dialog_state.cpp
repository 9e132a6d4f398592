#include "program/lookup/lookup_dialog_state.h"

#include "common/notation.h"
#include "platform/prompts.h"
#include "program/program_model.h"

#include <algorithm>
#include <cstdint>

namespace kovra {

LOOKUP_DIALOG_STATE lookup_dialogs;

std::string normalise_lookup_definition(const std::string& definition)
{
    return normalise_notation(definition);
}

namespace {

bool fits(const std::string& definition, const char* caption)
{
    if (definition.size() <= lookup_definition_max_length)
        return true;
    prompts().message_box(lookup_too_long_text, caption, Icon::Exclamation, Buttons::Ok);
    return false;
}

} // namespace

std::optional<std::string> confirm_lookup_table(const std::string& build_string,
                                                bool accept_mismatches, bool partial_matches,
                                                const std::string& message)
{
    const std::string text = normalise_lookup_definition(
        rebuild_lookup_table_definition(build_string, accept_mismatches, partial_matches, message));
    if (!fits(text, "Lookup Table Definition"))
        return std::nullopt;
    return text;
}

std::optional<std::string> confirm_lookup_file(const LOOKUP_FILE_FORM& form,
                                               bool disable_view_lookup, PROGRAM_STATE& prog)
{
    auto refuse = [](LookupFileRefusal r) {
        const LookupRefusalText t = lookup_file_refusal_text(r);
        prompts().message_box(t.text, t.caption, Icon::Exclamation, Buttons::Ok);
        return std::nullopt;
    };
    LookupFileRefusal r = check_lookup_file_form(form);
    if (r == LookupFileRefusal::row_above_3 || r == LookupFileRefusal::start_row_above_end)
        return refuse(r);
    // Past the row checks the box's number becomes the target, and a value
    // that is refused leaves 0 behind.
    prog.target = lookup_number_value(form.target_field);
    if (r == LookupFileRefusal::target_above_99) {
        prog.target = 0;
        return refuse(r);
    }
    if (r == LookupFileRefusal::target_field_not_given)
        return refuse(r);

    if (form.add_display_field) {
        prog.no_lookup_target = false;
        bool has_target = false;
        for (const FIELD_DEFINITION& f : prog.fields)
            has_target = has_target || f.input_source == SOURCE_LOOKUP_FILE;
        if (!has_target) {
            prompts().message_box(lookup_no_target_text, "Target Field", Icon::Exclamation,
                                  Buttons::Ok);
            prog.no_lookup_target = true;
        }
    }
    const std::string text = normalise_lookup_definition(build_lookup_file_definition(form));
    if (!fits(text, "Lookup File Definition"))
        return std::nullopt;
    if (disable_view_lookup)
        prog.program_header.bit_values |= PROG_DISABLE_VIEW_LOOKUP;
    else
        prog.program_header.bit_values &= static_cast<std::uint8_t>(~PROG_DISABLE_VIEW_LOOKUP);
    return text;
}

int scroll_lookup_table(int index_base, int entry_total, LookupScroll action, int drag_position)
{
    switch (action) {
    case LookupScroll::line_up:
        return std::max(1, index_base - 1);
    case LookupScroll::line_down:
        return index_base + 5 <= entry_total ? index_base + 1 : index_base;
    case LookupScroll::page_up:
        return std::max(1, index_base - 6);
    case LookupScroll::page_down:
        if (entry_total <= 6)
            return index_base;
        index_base += 6;
        return index_base > entry_total ? entry_total - 5 : index_base;
    case LookupScroll::drag:
        return std::max(1, drag_position);
    }
    return index_base;
}

void take_lookup_target_after_load(PROGRAM_STATE& prog)
{
    prog.target = 0;
    prog.no_lookup_target = false;
    const LOOKUP_DEFINITION d = parse_lookup_definition(prog.lookup_string);
    if (d.kind == LookupKind::file && d.file.add_display_field)
        prog.target = lookup_number_value(d.file.target_field);
}

} // namespace kovra
