#pragma once
// The preview of the terminal's four-row by twenty-column display while a
// field is edited, and the input mask and display pattern that a Stamp
// field's commands call for.
//
// Usage (the field definition editor):
//   LCD_EDITED_FIELD shown;                 // the editor's boxes, as typed
//   shown.start_row = ...; shown.prompt = prompt_box_text; ...
//   LCD_PREVIEW p = update_lcd_display(shown);   // the field program.current_field
//   preview_widget->set_lines(p.lines);           // see qt_lcd_preview.h
//
//   // on every change of the prompt box while the type is Stamp:
//   mask_box->setText(update_stamp_inputmask(prompt_box_text));
//   pattern_box->setText(update_stamp_displaypattern(prompt_box_text));
//
// No window is involved: the editor hands over its values and shows the
// four lines it gets back.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kovra {

struct FIELD_DEFINITION;
struct PROGRAM_STATE;

constexpr int lcd_rows = 4;
constexpr int lcd_columns = 20;
constexpr int lcd_size = lcd_rows * lcd_columns; // 80 positions
// What an empty position holds; the terminal shows it as an empty cell.
constexpr char lcd_empty_cell = 127;

// The display image: 80 positions, position p on row p / 20, column
// p mod 20, row 0 at the top. (The terminating zero of the classic buffer is
// the string's own.)
using DisplayImage = std::array<char, lcd_size>;

// Copies the bytes of source into dest from position start_index on while
// source has bytes left (a zero byte ends it) and the position is at most
// end_index; a position of wrap_size or more goes back to 0 before the byte
// is written and counting goes on from there. Never writes outside dest.
void copy_and_wrap_str(DisplayImage& dest, const std::string& source, int start_index,
                       int end_index, int wrap_size = lcd_size);

// One field as the preview draws it: texts in stored form, the area from
// the start to the end position.
struct LCD_FIELD {
    std::string prompt;
    std::string pattern;
    int start_row = 0;
    int start_col = 0;
    int end_row = 0;
    int end_col = 0;
    bool new_screen = false; // begins a screen
    bool stamp = false;      // Stamp fields draw nothing
};

// Draws one field: the prompt from the start position, then the display
// pattern right after it (a prompt that fills the area leaves the last
// position to the pattern's first character).
void draw_lcd_field(DisplayImage& image, const std::string& prompt, const std::string& pattern,
                    int start_row, int start_col, int end_row, int end_col);

// The image of the screen of fields[shown]: the fields of its screen before
// it (only when it has a predecessor and is not itself a screen start), the
// shown field, and the following fields up to the next screen start. Fields
// without prompt and pattern, and Stamp fields, draw nothing. Later fields
// overwrite earlier ones. shown may be fields.size() for a field not in the
// list (nothing before it, nothing after it).
DisplayImage build_display_image(const std::vector<LCD_FIELD>& fields, std::size_t shown);

// The field being edited, as its editor's boxes hold it.
struct LCD_EDITED_FIELD {
    std::string prompt;  // the prompt box, notation
    std::string pattern; // the display pattern box, notation
    int start_row = 0;   // the number boxes, as numbers (an empty box is 0)
    int start_col = 0;
    int end_row = 0;
    int end_col = 0;
    bool new_screen = false; // "New Screen" as checked in the editor
    bool stamp = false;      // "Input Type:" shows Stamp
};

struct LCD_PREVIEW {
    DisplayImage image{};
    // The four lines for the preview's labels: 20 positions each, converted
    // with convert_ampersands_and_nonascii (a control or non-ASCII byte is
    // 127, '&' doubled).
    std::array<std::string, lcd_rows> lines;
};

// The four preview lines of an image.
std::array<std::string, lcd_rows> lcd_preview_lines(const DisplayImage& image);

// update_lcd_display: the preview for the field `current` of prog as edited
// (its neighbours from the model). With current nullptr the edited field is
// drawn alone.
LCD_PREVIEW update_lcd_display(const LCD_EDITED_FIELD& edited, const PROGRAM_STATE& prog,
                               const FIELD_DEFINITION* current);
// The same for program.current_field of the one program.
LCD_PREVIEW update_lcd_display(const LCD_EDITED_FIELD& edited);

// Longest text the mask and pattern boxes take.
constexpr std::size_t stamp_text_max_length = 80;

// update_stamp_inputmask: the input mask for stamp commands (prompt box,
// notation): M D H I S give AA, Y gives AAAA, W gives A (either case), any
// other character I. Cut at 80 characters.
std::string update_stamp_inputmask(const std::string& prompt_notation);
// update_stamp_displaypattern: the display pattern, in notation: M D H I S
// give __, Y ____, W _ (either case), every other byte itself (a slash as
// "//"). Cut at 80 characters, never inside a "/xx" or "//".
std::string update_stamp_displaypattern(const std::string& prompt_notation);

} // namespace kovra
