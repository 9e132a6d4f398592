#pragma once
// The font for texts that must line up cell by cell: the terminal's display
// in the previews and the columns of the programming window's field list.
//
// What such a text needs is that every character it shows takes the same
// width. Qt's own "fixed pitch" answer is not that: it reports what the
// font file declares, and some monospaced fonts (Noto Sans Mono among them)
// do not declare it although every glyph has the same advance. So the font
// is chosen by measuring, and the measure is the one a test can check.
//
// Usage:
//   label->setFont(cell_font());
//   if (!cells_line_up(label->font())) ...

#include <QFont>

namespace kovra {

// The glyph for the terminal's empty cell (byte 127), a shaded block.
constexpr char16_t lcd_empty_glyph = u'\u2592';

// True when "i", "W", "_" and the empty-cell glyph all advance by the same
// width in font (with the system's fallback for a glyph the font lacks).
bool cells_line_up(const QFont& font);

// The first font that passes cells_line_up: the family the system calls
// monospace (asked for with the Monospace hint and fixed pitch), the
// system's fixed font, then well-known monospaced families; the system's
// fixed font when none passes. Chosen once, at the system fixed font's
// size.
QFont cell_font();

} // namespace kovra
