#include "program/lcd_preview.h"

#include "common/notation.h"
#include "program/program_model.h"

#include <algorithm>

namespace kovra {

void copy_and_wrap_str(DisplayImage& dest, const std::string& source, int start_index,
                       int end_index, int wrap_size)
{
    // The buffer holds lcd_size positions whatever wrap size a caller asks
    // for, so the wrap never lets a write past its end.
    const int wrap = (wrap_size <= 0 || wrap_size > lcd_size) ? lcd_size : wrap_size;
    int position = std::max(0, start_index);
    for (std::size_t k = 0; k < source.size() && source[k] != '\0' && position <= end_index; ++k) {
        if (position >= wrap)
            position = 0;
        dest[static_cast<std::size_t>(position)] = source[k];
        ++position;
    }
}

void draw_lcd_field(DisplayImage& image, const std::string& prompt, const std::string& pattern,
                    int start_row, int start_col, int end_row, int end_col)
{
    const int s = start_row * lcd_columns + start_col;
    const int e = end_row * lcd_columns + end_col;
    const std::size_t zero = prompt.find('\0');
    const int length = static_cast<int>(std::min<std::size_t>(
        zero == std::string::npos ? prompt.size() : zero, static_cast<std::size_t>(lcd_size * 4)));
    // At most e - s: a prompt that fills the area gives its last position to
    // the pattern. With the end before the start this is negative and the
    // pattern starts at the end position.
    const int n = std::min(length, e - s);
    copy_and_wrap_str(image, prompt, s, e);
    if (!pattern.empty())
        copy_and_wrap_str(image, pattern, s + n, e);
}

namespace {

void draw_neighbour(DisplayImage& image, const LCD_FIELD& f)
{
    if (f.stamp || (f.prompt.empty() && f.pattern.empty()))
        return;
    draw_lcd_field(image, f.prompt, f.pattern, f.start_row, f.start_col, f.end_row, f.end_col);
}

} // namespace

DisplayImage build_display_image(const std::vector<LCD_FIELD>& fields, std::size_t shown)
{
    DisplayImage image;
    image.fill(lcd_empty_cell);
    if (shown >= fields.size())
        return image;
    const LCD_FIELD& current = fields[shown];
    if (shown > 0 && !current.new_screen) {
        std::size_t first = shown - 1;
        while (first > 0 && !fields[first].new_screen)
            --first;
        for (std::size_t i = first; i < shown; ++i)
            draw_neighbour(image, fields[i]);
    }
    if (!current.stamp)
        draw_lcd_field(image, current.prompt, current.pattern, current.start_row, current.start_col,
                       current.end_row, current.end_col);
    for (std::size_t i = shown + 1; i < fields.size() && !fields[i].new_screen; ++i)
        draw_neighbour(image, fields[i]);
    return image;
}

std::array<std::string, lcd_rows> lcd_preview_lines(const DisplayImage& image)
{
    std::array<std::string, lcd_rows> lines;
    for (int r = 0; r < lcd_rows; ++r)
        lines[static_cast<std::size_t>(r)] = convert_ampersands_and_nonascii(
            std::string(image.begin() + r * lcd_columns, image.begin() + (r + 1) * lcd_columns));
    return lines;
}

namespace {

LCD_FIELD from_model(const FIELD_DEFINITION& f)
{
    LCD_FIELD out;
    out.prompt = f.prompt_string_handle;
    out.pattern = f.display_pattern_handle;
    out.start_row = f.start_row;
    out.start_col = f.start_col;
    out.end_row = f.end_row;
    out.end_col = f.end_col;
    out.new_screen = (f.bit_values1 & BV1_NEW_SCREEN) != 0;
    out.stamp = f.input_type == INPUT_STAMP;
    return out;
}

LCD_FIELD from_editor(const LCD_EDITED_FIELD& e)
{
    LCD_FIELD out;
    out.prompt = translate_string_to_hex(e.prompt);
    out.pattern = translate_string_to_hex(e.pattern);
    out.start_row = e.start_row;
    out.start_col = e.start_col;
    out.end_row = e.end_row;
    out.end_col = e.end_col;
    out.new_screen = e.new_screen;
    out.stamp = e.stamp;
    return out;
}

} // namespace

LCD_PREVIEW update_lcd_display(const LCD_EDITED_FIELD& edited, const PROGRAM_STATE& prog,
                               const FIELD_DEFINITION* current)
{
    std::vector<LCD_FIELD> fields;
    std::size_t shown = 0;
    const int position = current ? prog.fields.position_of(current) : 0;
    if (position > 0) {
        fields.reserve(static_cast<std::size_t>(prog.fields.count()));
        for (const FIELD_DEFINITION& f : prog.fields)
            fields.push_back(from_model(f));
        shown = static_cast<std::size_t>(position - 1);
        fields[shown] = from_editor(edited);
    } else {
        fields.push_back(from_editor(edited));
    }
    LCD_PREVIEW p;
    p.image = build_display_image(fields, shown);
    p.lines = lcd_preview_lines(p.image);
    return p;
}

LCD_PREVIEW update_lcd_display(const LCD_EDITED_FIELD& edited)
{
    return update_lcd_display(edited, program, program.current_field);
}

namespace {

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// How many characters a stamp command letter (either case) puts in the
// stamp; 0 for any other character, which stands for itself.
std::size_t stamp_width(char c)
{
    switch (upper(c)) {
    case 'M':
    case 'D':
    case 'H':
    case 'I':
    case 'S':
        return 2;
    case 'Y':
        return 4;
    case 'W':
        return 1;
    default:
        return 0;
    }
}

} // namespace

std::string update_stamp_inputmask(const std::string& prompt_notation)
{
    std::string mask;
    for (char c : translate_string_to_hex(prompt_notation)) {
        const std::size_t width = stamp_width(c);
        if (width > 0)
            mask.append(width, 'A');
        else
            mask += 'I';
        if (mask.size() >= stamp_text_max_length)
            break;
    }
    if (mask.size() > stamp_text_max_length)
        mask.resize(stamp_text_max_length);
    return mask;
}

std::string update_stamp_displaypattern(const std::string& prompt_notation)
{
    std::string pattern;
    auto append = [&](const std::string& piece) {
        if (pattern.size() + piece.size() > stamp_text_max_length)
            return false;
        pattern += piece;
        return true;
    };
    for (char c : translate_string_to_hex(prompt_notation)) {
        const std::size_t width = stamp_width(c);
        // The box shows notation: a slash as "//", a key code as /xx.
        const std::string piece =
            width > 0 ? std::string(width, '_') : translate_hex_to_string(std::string(1, c));
        // Underscores may be cut anywhere; a notation sequence only whole.
        if (piece[0] == '_' && pattern.size() + piece.size() > stamp_text_max_length) {
            pattern.append(stamp_text_max_length - pattern.size(), '_');
            break;
        }
        if (!append(piece))
            break;
    }
    return pattern;
}

} // namespace kovra
