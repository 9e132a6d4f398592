#include "program/field_preview_link.h"

#include "common/number_box.h"
#include "program/field_editor.h"
#include "program/lcd_preview.h"

namespace kovra {

using C = FieldControl;

namespace {

int position_box(const FieldEditorView& view, C box)
{
    // The position boxes take two digits; anything larger is off the display
    // and the preview clips it as the terminal would.
    const unsigned v = number_box_value(view[box].text);
    return v > 255 ? 255 : static_cast<int>(v);
}

} // namespace

void draw_field_preview(FieldEditorView& view)
{
    LCD_EDITED_FIELD edited;
    edited.prompt = view[C::prompt].text;
    edited.pattern = view[C::display_pattern].text;
    edited.start_row = position_box(view, C::start_row);
    edited.start_col = position_box(view, C::start_col);
    edited.end_row = position_box(view, C::end_row);
    edited.end_col = position_box(view, C::end_col);
    edited.new_screen = view[C::new_screen].checked;
    edited.stamp = selected_input_type(view) == INPUT_STAMP;
    view.preview = update_lcd_display(edited).lines;
}

void rebuild_stamp_boxes(FieldEditorView& view)
{
    view[C::input_mask].text = update_stamp_inputmask(view[C::prompt].text);
    view[C::display_pattern].text = update_stamp_displaypattern(view[C::prompt].text);
}

} // namespace kovra
