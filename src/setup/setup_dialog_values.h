#pragma once
// What a setup dialog's controls show on opening, and what OK stores. A
// dialog holds its edited values only in its controls; these functions turn
// the setup into control values and back, so the rules are tested without
// a window.

#include "setup/setup_dialog_table.h"

#include <string>
#include <vector>

namespace kovra {

// One control's value: a check box 0 or 1, a list or radio group the
// selected position (-1 for none), a number field its number, a text field
// its text as the field shows it.
struct ControlValue {
    int number = 0;
    std::string text;
    bool operator==(const ControlValue&) const = default;
};

// What the control shows for the option's value in s. A list or radio value
// outside its entries shows no selection; a number outside its range is
// shown as it is; "SOT Text:" and "EOT Text:" show their bytes in the
// notation.
ControlValue shown_value(const SetupControl& control, const SETUP_OPTIONS& s);
std::vector<ControlValue> shown_values(const SetupDialogSpec& dialog, const SETUP_OPTIONS& s);

// OK: stores the controls' values into s. Only this dialog's options
// change, and in a flag byte only the bits the dialog shows. A control that
// still shows what it showed on opening leaves its option as it was, so a
// value from a file that no control can show (an unknown list position, an
// odd fixed size) survives an OK that did not touch it. The one exception is
// "Non Portable Mode", whose rule stores 0 for every value but 1.
void store_values(const SetupDialogSpec& dialog, const std::vector<ControlValue>& values,
                  SETUP_OPTIONS& s);

// The user checks or unchecks a check box: sets its value and unchecks the
// box it excludes ("USS Check Digit" and "OPCC Check Digit").
void set_check(const SetupDialogSpec& dialog, std::vector<ControlValue>& values, std::size_t index,
               bool checked);

// How many characters the entry field accepts: the field's own limit, or
// more when the text shown on opening is longer (a start text full of
// special characters takes three characters a byte), so that opening and
// confirming never cuts a stored text.
std::size_t text_field_limit(const SetupControl& control, const std::string& shown);

// The capacity of an option text in bytes, terminating zero excluded.
std::size_t text_capacity(const SetupControl& control);

} // namespace kovra
