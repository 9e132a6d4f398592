#pragma once
// The lookup dialogs as the field definition editor calls them.
//
// Usage, on the editor's "Define" button:
//
//     const LookupDefinitionResult r =
//         run_lookup_definition(this, lookup_box_text);   // notation, as typed
//     // lookup_string takes r.text; when r.changed the box shows r.text and
//     // the field is marked changed.
//
// run_lookup_definition opens the Lookup Table Definition dialog for a text
// that starts with "T", the Lookup File Definition dialog for one that
// starts with "F" (either case, as definitions are read), and otherwise the
// Lookup Choice dialog on an empty text. It does not touch lookup_string or
// the editor's boxes; it may change `program.target`,
// `program.no_lookup_target` and the "Disable View Lookup" bit of
// `program.program_header` (lookup file dialog confirmed).
//
// All three dialogs are modal and centred; every message they show goes
// through prompts(), the lookup file chooser through file_dialogs().

#include <string>

class QWidget;

namespace kovra {

struct PROGRAM_STATE;

struct LookupDefinitionResult {
    // The user confirmed a change (or a definition reached through Lookup
    // Choice, which always counts as one).
    bool changed = false;
    // The definition as the dialogs left it, in notation: the new text when
    // changed; the text given after a cancelled table or file dialog; empty
    // after a cancelled Lookup Choice.
    std::string text;
};

LookupDefinitionResult run_lookup_definition(QWidget* parent, const std::string& definition);
LookupDefinitionResult run_lookup_definition(QWidget* parent, const std::string& definition,
                                             PROGRAM_STATE& prog);

// The three dialogs one by one. Each takes the definition (notation) and
// writes the confirmed, normalised definition back into it; true when it
// changed. get_lookup_str shows Lookup Choice and goes on to the chosen
// dialog with new_lookup set.
bool get_lookup_str(std::string& definition, QWidget* owner, PROGRAM_STATE& prog);
bool get_lookup_table_string(std::string& definition, QWidget* owner);
bool get_lookup_file_string(std::string& definition, QWidget* owner, PROGRAM_STATE& prog);

} // namespace kovra
