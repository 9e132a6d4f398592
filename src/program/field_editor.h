#pragma once
// The Field Definition dialog's behaviour without its window: what the
// controls show and which are enabled for the field being shown, how they
// react to the user, and how their values are stored into the field. The
// Qt dialog mirrors a FieldEditorView onto its widgets and back; tests
// drive the same functions directly.

#include "program/field_controls.h"
#include "program/program_model.h"
#include "program/program_rules.h"

#include <array>
#include <string>

namespace kovra {

struct FieldControlState {
    bool enabled = true;
    bool checked = false; // check boxes
    std::string text;     // number boxes (digits) and text boxes (notation)
    int index = -1;       // drop-down lists: selected entry, -1 none
};

struct FieldEditorView {
    std::array<FieldControlState, field_control_count> controls;
    std::string title;                  // "Field Definition #%d"
    std::string prompt_label;           // "Prompt Text:", "Stamp Commands:" or "Exhibit Text:"
    std::string info;                   // information panel, "\r" between lines
    std::array<std::string, 4> preview; // the four lines of "Kovra Display"

    FieldControlState& operator[](FieldControl c) { return controls[index_of(c)]; }
    const FieldControlState& operator[](FieldControl c) const { return controls[index_of(c)]; }
};

// The dialog's own state besides the model's list state (new_field,
// current_barcode_bit_values live in `program`).
struct FIELD_EDITOR_STATE {
    bool field_changed = false;   // the shown field changed since it was shown
    bool initdialog_flag = false; // the dialog is filling its controls
};
extern FIELD_EDITOR_STATE field_editor;

// Entries of the three drop-down lists, in order, and their codes.
inline const std::array<std::string, 5> input_type_entries = {"Data", "Stamp", "Yes/No", "Exhibit",
                                                              "No Edit"};
inline const std::array<std::uint8_t, 5> input_type_codes = {INPUT_DATA, INPUT_STAMP, INPUT_YES_NO,
                                                             INPUT_EXHIBIT, INPUT_NO_EDIT};
inline const std::array<std::string, 4> input_source_entries = {"Keyboard", "Bar Code", "Serial",
                                                                "Lookup File"};
inline const std::array<std::uint8_t, 4> input_source_codes = {SOURCE_KEYBOARD, SOURCE_BAR_CODE,
                                                               SOURCE_SERIAL, SOURCE_LOOKUP_FILE};
inline const std::array<std::string, 3> output_format_entries = {"Variable", "Left Justify",
                                                                 "Right Justify"};
inline const std::array<std::uint8_t, 3> output_format_codes = {
    FORMAT_VARIABLE, FORMAT_LEFT_JUSTIFY, FORMAT_RIGHT_JUSTIFY};

// Longest text each box takes, in characters of what it shows.
int field_control_max_length(FieldControl c);
// Ranges of the spin arrows: rows 0..3, columns 0..19, sizes 0..250.
struct SpinRange {
    int minimum;
    int maximum;
};
SpinRange spin_range(FieldControl c);
bool has_spin_arrows(FieldControl c);

// enable_all_fielddefprog: every option control enabled.
void enable_all_fielddefprog(FieldEditorView& view);

// init_fielddefproc: shows program.current_field (title from
// field_list_selection). May set the New Screen bit of the first field and
// clear no_lookup_target, as showing a field does; copies the lookup text
// into lookup_string and barcode_bit_values into current_barcode_bit_values.
void init_fielddefproc(FieldEditorView& view);

// The label of the prompt box for an input type: "Prompt Text:",
// "Stamp Commands:" or "Exhibit Text:".
std::string prompt_label_for(std::uint8_t input_type);

// The input type rules of table A.
void apply_input_type_shown(FieldEditorView& view, std::uint8_t input_type);
void apply_input_type_chosen(FieldEditorView& view);

// The code the list shows, 0 when nothing is selected.
std::uint8_t selected_input_type(const FieldEditorView& view);

// Reactions, called after the view took the user's new value. Each marks
// the field changed as the dialog does (nothing while initdialog_flag is
// set).
void fielddef_input_type_selected(FieldEditorView& view); // may refuse Exhibit
void fielddef_input_source_selected(FieldEditorView& view);
void fielddef_check_box_clicked(FieldEditorView& view, FieldControl box);
void fielddef_output_format_selected(FieldEditorView& view);
// A text or number box changed by the user (typing, paste, menu command).
void fielddef_text_changed(FieldEditorView& view, FieldControl box);
// A spin arrow: the box takes the next value, wrapping, and that counts.
void fielddef_spin(FieldEditorView& view, FieldControl box, bool up);
// The Bar Code Types dialog closed; changed is what it reported.
void fielddef_barcode_types_closed(FieldEditorView& view, bool changed);
// The lookup dialogs ended: lookup_string takes result as they left it;
// when the user confirmed, the box shows it and the field is changed.
void fielddef_lookup_defined(FieldEditorView& view, bool confirmed, const std::string& result);

// The values the field definition check judges, read from the view.
FIELD_EDITOR_VALUES fielddef_values(const FieldEditorView& view);

// save_fielddefproc: the controls into the field.
void save_fielddefproc(const FieldEditorView& view, FIELD_DEFINITION& field);

} // namespace kovra
