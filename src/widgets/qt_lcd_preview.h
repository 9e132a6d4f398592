#pragma once
// The terminal's display drawn in a window: lines of 20 cells in a font
// whose every character takes the same width (cell_font()). Used by the field definition editor
// ("Kovra Display", four lines) and by the lookup dialogs (the error message, two lines).
//
// Usage:
//   auto* box = new LcdPreviewBox(parent);              // "Kovra Display"
//   box->set_lines(update_lcd_display(edited).lines);    // see lcd_preview.h
//
// Byte 127, the terminal's empty cell, is drawn as a shaded block (U+2592)
// so that the user sees where the display stays empty.

#include "widgets/qt_fixed_font.h"

#include <QFrame>
#include <QGroupBox>
#include <QString>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QLabel;

namespace kovra {

// The text of one preview line as the labels show it: byte 127 (and any
// byte the display cannot show) as the empty-cell glyph. With
// ampersands_doubled the line came through convert_ampersands_and_nonascii
// and each "&&" is one '&' on the display.
QString lcd_line_text(const std::string& line, bool ampersands_doubled = true);

// A column of display lines, one label each (object names "lcd_line_0",
// "lcd_line_1", ...), in cell_font(), as wide as 20 cells, in a sunken panel
// like the terminal's display window.
class LcdLines : public QFrame {
    Q_OBJECT
public:
    LcdLines(int lines, bool ampersands_doubled, QWidget* parent = nullptr);
    void set_line(int index, const std::string& line);
    // The text shown on a line, as lcd_line_text made it.
    QString line_text(int index) const;
    int line_count() const { return static_cast<int>(labels_.size()); }

private:
    std::vector<QLabel*> labels_;
    bool ampersands_doubled_;
};

// The group "Kovra Display" with the four preview lines, for the field
// definition editor to embed (object name "kovra_display").
class LcdPreviewBox : public QGroupBox {
    Q_OBJECT
public:
    explicit LcdPreviewBox(QWidget* parent = nullptr);
    // Lines as update_lcd_display gives them; missing or empty lines show
    // empty cells.
    void set_lines(const std::array<std::string, 4>& lines);
    QString line_text(int index) const { return lines_->line_text(index); }
    LcdLines* lines() const { return lines_; }

private:
    LcdLines* lines_;
};

} // namespace kovra
