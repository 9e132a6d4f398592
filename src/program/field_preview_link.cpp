#include "program/field_preview_link.h"

#include "program/field_editor.h"

namespace kovra {

void draw_field_preview(FieldEditorView& view)
{
    // Until the terminal screen preview is in, its four lines stay empty.
    view.preview.fill(std::string());
}

void rebuild_stamp_boxes(FieldEditorView&)
{
    // The stamp commands' mask and pattern come with the screen preview.
}

} // namespace kovra
