#include "program/field_editor_moves.h"

#include "platform/prompts.h"
#include "program/field_help.h"
#include "program/field_list_edit.h"

namespace kovra {

namespace {

bool ask(const char* question)
{
    return prompts().message_box(question, "Field Definition", Icon::Question, Buttons::YesNo) ==
           Answer::Yes;
}

void show_help(FieldEditorView& view, FieldControl button)
{
    view.info = field_help_text(button, selected_input_type(view) == INPUT_STAMP);
}

void store(const FieldEditorView& view)
{
    program.file_changed = true;
    if (program.current_field)
        save_fielddefproc(view, *program.current_field);
}

void clear_marks()
{
    program.new_field = false;
    field_editor.field_changed = false;
}

// Shows the field at field_list_selection after a move.
FieldMove show_current(FieldEditorView& view)
{
    program.current_field = program.fields.at(program.field_list_selection + 1);
    clear_marks();
    init_fielddefproc(view);
    return FieldMove::moved;
}

// Next and Previous: step is +1 or -1.
FieldMove walk(FieldEditorView& view, int step)
{
    FIELD_DEFINITION* f = program.current_field;
    const FIELD_DEFINITION* neighbour =
        step > 0 ? program.fields.next(f) : program.fields.previous(f);
    if (!f || !neighbour)
        return FieldMove::stay;
    if (program.new_field) {
        if (!ask("Save New Field Definition?")) {
            // The field that now holds the position: for Next the one that
            // followed it, for Previous the one before it.
            discard_new_field();
            if (step < 0)
                --program.field_list_selection;
            return show_current(view);
        }
    } else if (field_editor.field_changed) {
        if (!ask("Save Changed Field Definition?")) {
            program.field_list_selection += step;
            return show_current(view);
        }
    }
    if (!valid_fields(fielddef_values(view)))
        return FieldMove::stay;
    if (program.new_field || field_editor.field_changed)
        store(view);
    program.field_list_selection += step;
    return show_current(view);
}

} // namespace

FieldMove fielddef_done(FieldEditorView& view)
{
    show_help(view, FieldControl::done);
    if (program.new_field) {
        if (!ask("Save New Field Definition?")) {
            discard_new_field();
            clear_marks();
            return FieldMove::closed;
        }
    } else if (field_editor.field_changed) {
        if (!ask("Save Changed Field Definition?")) {
            clear_marks();
            return FieldMove::closed;
        }
    }
    if (!valid_fields(fielddef_values(view)))
        return FieldMove::stay;
    if (program.new_field || field_editor.field_changed)
        store(view);
    clear_marks();
    return FieldMove::closed_stored;
}

FieldMove fielddef_cancel(FieldEditorView& view)
{
    show_help(view, FieldControl::cancel);
    if (program.new_field || field_editor.field_changed) {
        if (!ask("Cancel Current Definition Changes?"))
            return FieldMove::stay;
    }
    if (program.new_field)
        discard_new_field();
    clear_marks();
    return FieldMove::closed;
}

FieldMove fielddef_next(FieldEditorView& view)
{
    show_help(view, FieldControl::next);
    return walk(view, +1);
}

FieldMove fielddef_previous(FieldEditorView& view)
{
    show_help(view, FieldControl::previous);
    return walk(view, -1);
}

} // namespace kovra
