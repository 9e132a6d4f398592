#pragma once
// The information panel of the Field Definition dialog: the help text of
// each control, shown when the control gets the focus.

#include "program/field_controls.h"

#include <string>

namespace kovra {

// The text the panel shows for a control, "\r" starting each new line; a
// text given in two parts is joined with "\r\r". The prompt box has one text
// for Stamp fields and another for the rest. Every control has a text.
std::string field_help_text(FieldControl control, bool input_type_is_stamp);

} // namespace kovra
