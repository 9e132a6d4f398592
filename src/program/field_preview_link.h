#pragma once
// Where the field editor meets the terminal screen preview: the four lines
// of "Kovra Display" for the field as edited, and the input mask and
// display pattern that a Stamp field's commands give.

namespace kovra {

struct FieldEditorView;

// Recomputes view.preview for program.current_field as the view shows it.
void draw_field_preview(FieldEditorView& view);

// Rebuilds "Input Mask:" and "Display Pattern:" from the stamp commands in
// the prompt box.
void rebuild_stamp_boxes(FieldEditorView& view);

} // namespace kovra
