#pragma once
// Selecting, inserting and deleting in the programming window's field list,
// on the model's list state. The window calls these and then redraws the
// list from update_field_list.

#include <string>

namespace kovra {

// A change of selection: field_list_selection becomes index and
// current_field the field on that line (nullptr on the end marker).
// Returns whether Edit and Delete are enabled (a field line is selected).
bool select_field_line(int index);

// Whether the selected line is a field line (Edit and Delete enabled).
bool field_line_selected();

// Insert, steps 1 to 3: refuses the 251st field with its message, asks
// before inserting ahead of a selected field, then links a field with the
// defaults in before the selected field (after the last one when the end
// marker is selected), makes it current and marks it new. The new field
// takes the selected line's index. False when nothing was inserted.
bool insert_field();

// Delete: asks "Delete Field Definition #%d?" and on Yes unlinks and
// releases the selected field; its successor becomes current on the same
// index and the program is marked changed. False when nothing was deleted
// (no field selected, or any answer but Yes).
bool delete_field();

// Removes the field the editor shows when it was inserted and never
// confirmed: it is unlinked and released, the line count drops by one and
// the field that followed it becomes current (on the same index).
void discard_new_field();

} // namespace kovra
