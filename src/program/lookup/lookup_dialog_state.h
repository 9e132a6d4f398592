#pragma once
// What the lookup dialogs keep while one of them is open, and the steps of
// their OK buttons, which a test can run without a window.
//
// Usage (the dialogs do this; tests may too):
//   lookup_dialogs = LOOKUP_DIALOG_STATE{};           // reset
//   auto text = confirm_lookup_table(build, accept, partial, message);
//   auto text = confirm_lookup_file(form, program);   // may show messages
//
// The target field number and the "no target field" flag that outlive the
// dialogs belong to the program: `program.target`, `program.no_lookup_target`.

#include "program/lookup/lookup_definition.h"

#include <optional>
#include <string>

namespace kovra {

struct PROGRAM_STATE;

struct LOOKUP_DIALOG_STATE {
    std::string build_string; // the definition being edited
    // Set while the dialogs were reached through "Lookup Choice": the result
    // then counts as changed even when the user changed nothing.
    bool new_lookup = false;
    PROGRAM_STATE* prg_header = nullptr; // the program (lookup file dialog)
    int lookup_entry_total = 0;          // table entries
    int lookup_index_base = 1;           // entry shown in the first box, from 1
    // The entry being edited, within build_string; current_entry_size < 0
    // when none is.
    std::size_t current_entry_string_ptr = 0;
    std::size_t end_entry_string_ptr = 0;
    int current_entry_size = -1;
    bool table_changed = false;
    bool lfile_changed = false;
    bool init_table = false; // filling its own boxes: changes are not the user's
    bool init_lfile = false;
};

extern LOOKUP_DIALOG_STATE lookup_dialogs;

// The definition as the dialogs hand it back: decoded into bytes and
// encoded again in the notation.
std::string normalise_lookup_definition(const std::string& definition);

// The message shown when a confirmed definition would be longer than the
// field's lookup box can hold.
inline constexpr const char* lookup_too_long_text =
    "The lookup definition is longer than 250 characters.\n"
    "Shorten the entries or the error message.";

// OK of the table dialog, after the "nothing changed" test: the rebuilt,
// normalised definition, or nullopt (after the message) when it would not
// fit in 250 characters.
std::optional<std::string> confirm_lookup_table(const std::string& build_string,
                                                bool accept_mismatches, bool partial_matches,
                                                const std::string& message);

// OK of the file dialog, after the "nothing changed" test, in its order:
// the row checks, the target field into prog.target (0 after a refused
// value), the target field check, the search for a field that takes the
// lookup data (a warning and prog.no_lookup_target when there is none), the
// definition, and the "Disable View Lookup" bit of the program header. Each
// refusal shows its message and gives nullopt; the header is then untouched.
std::optional<std::string> confirm_lookup_file(const LOOKUP_FILE_FORM& form,
                                               bool disable_view_lookup, PROGRAM_STATE& prog);

// After a program was read: the lookup target the save's data dump check
// judges is taken from the program's lookup definition (its "D" number), as
// the lookup file dialog takes it on opening, and the "no target field" flag
// is cleared. Without this a program read from a file could not be saved
// again until its lookup dialog had been opened.
void take_lookup_target_after_load(PROGRAM_STATE& prog);

// The warning when no field takes the lookup data.
inline constexpr const char* lookup_no_target_text =
    "Target field to accept Lookup data does not exist,\n"
    "be sure to create target field for lookup data\n"
    "before saving program.";

// Entry box scrolling of the table dialog: the first shown entry after one
// of the scroll bar's actions.
enum class LookupScroll { line_up, line_down, page_up, page_down, drag };
int scroll_lookup_table(int index_base, int entry_total, LookupScroll action,
                        int drag_position = 1);

} // namespace kovra
