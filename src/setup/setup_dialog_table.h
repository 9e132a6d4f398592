#pragma once
// The twenty setup dialogs as data: title, handler name, command and the
// controls top to bottom, each bound to one option of the setup (or one bit
// of a flag byte). The windows are built from this table, and the rules of
// showing and storing values (setup_dialog_values.h) read it too, so what
// the user sees and what OK stores are one description.

#include "common/number_field.h"
#include "setup/setup_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra {

enum class SetupControlKind {
    flag_bit, // check box: one bit of a flag byte
    check,    // check box: a whole option byte, 0 or 1
    list,     // drop-down list: the option is the entry's position
    radio,    // radio buttons: the option is the selected button's position
    number,   // read-only number with a pair of arrows
    text,     // entry field
};

struct SetupControl {
    SetupControlKind kind = SetupControlKind::check;
    // Check-box text, the label beside a list, number or text field, or the
    // title of a radio group ("" for none).
    std::string label;
    // Option name as the terminal knows it ("C39FLAGS"); widgets are named
    // after it.
    std::string option;
    std::uint8_t SETUP_OPTIONS::*byte = nullptr; // every kind but text
    std::string SETUP_OPTIONS::*text = nullptr;  // text
    int bit = 0;                                 // flag_bit
    std::vector<std::string> entries;            // list entries, radio buttons
    NumberFieldSpec number;                      // number
    std::size_t max_chars = 0;                   // text: what may be typed
    SetupTextForm form = SetupTextForm::as_typed;
    // Notation fields are normalised when they lose the focus; those with
    // the special-character menu also offer "Special ASCII" on a right click.
    bool normalise = false;
    bool special_menu = false;
    // flag_bit: the control (index in the dialog) that is unchecked when the
    // user checks this one; -1 for none.
    int excludes = -1;
    // radio: every value but 1 selects the first button (the rule of the
    // non-portable mode's two buttons).
    bool first_unless_one = false;
};

struct SetupDialogSpec {
    int command = 0;
    std::string title;   // "Code 39 Options"
    std::string handler; // "CODE39PROC"
    std::vector<SetupControl> controls;
    // Index of the first control of a second column; 0 for a single column.
    std::size_t second_column = 0;
};

// All twenty dialogs: the two without a menu entry, the bar-code dialogs,
// then "Communications Setup" and "Other Setup".
const std::vector<SetupDialogSpec>& setup_dialogs();

// The dialog a main-window command opens, or nullptr.
const SetupDialogSpec* find_setup_dialog(int command);
// The dialog run by a handler ("CODE39PROC"), or nullptr.
const SetupDialogSpec* find_setup_dialog(const std::string& handler);

} // namespace kovra
