#include "program/lookup/qt_lookup_definition.h"

#include "platform/qt_prompts.h"
#include "program/lookup/lookup_choice_dialog.h"
#include "program/lookup/lookup_definition.h"
#include "program/lookup/lookup_dialog_state.h"
#include "program/lookup/lookup_file_dialog.h"
#include "program/lookup/lookup_table_dialog.h"
#include "program/program_model.h"
#include "widgets/qt_center.h"

#include <memory>

namespace kovra {

namespace {

// new_lookup for the duration of get_lookup_str, whichever way it ends.
class NewLookupScope {
public:
    NewLookupScope() { lookup_dialogs.new_lookup = true; }
    ~NewLookupScope() { lookup_dialogs.new_lookup = false; }
    NewLookupScope(const NewLookupScope&) = delete;
    NewLookupScope& operator=(const NewLookupScope&) = delete;
};

template <class Dialog> bool run(Dialog& d, std::string& definition)
{
    center_window(&d);
    if (exec_modal(d) != 1)
        return false;
    definition = d.definition();
    return true;
}

} // namespace

bool get_lookup_table_string(std::string& definition, QWidget* owner)
{
    lookup_dialogs.build_string = definition;
    LookupTableDialog d(owner);
    return run(d, definition);
}

bool get_lookup_file_string(std::string& definition, QWidget* owner, PROGRAM_STATE& prog)
{
    lookup_dialogs.build_string = definition;
    lookup_dialogs.prg_header = &prog;
    LookupFileDialog d(prog, owner);
    const bool changed = run(d, definition);
    lookup_dialogs.prg_header = nullptr;
    return changed;
}

bool get_lookup_str(std::string& definition, QWidget* owner, PROGRAM_STATE& prog)
{
    NewLookupScope scope;
    bool file = true;
    {
        LookupChoiceDialog choice(owner);
        center_window(&choice);
        if (exec_modal(choice) != 1)
            return false;
        file = choice.file_chosen();
    }
    return file ? get_lookup_file_string(definition, owner, prog)
                : get_lookup_table_string(definition, owner);
}

LookupDefinitionResult run_lookup_definition(QWidget* parent, const std::string& definition,
                                             PROGRAM_STATE& prog)
{
    LookupDefinitionResult r;
    const char first = definition.empty() ? '\0' : definition[0];
    if (first == 'T' || first == 't') {
        r.text = definition;
        r.changed = get_lookup_table_string(r.text, parent);
    } else if (first == 'F' || first == 'f') {
        r.text = definition;
        r.changed = get_lookup_file_string(r.text, parent, prog);
    } else {
        // A text that is neither kind is replaced, not edited.
        r.changed = get_lookup_str(r.text, parent, prog);
    }
    return r;
}

LookupDefinitionResult run_lookup_definition(QWidget* parent, const std::string& definition)
{
    return run_lookup_definition(parent, definition, program);
}

} // namespace kovra
