#pragma once
// The one conversion between the program's strings and Qt's, in two kinds
// that must never be mixed up:
//
// - Stored bytes: what the terminal and the files hold (field texts, the
//   notation, program names, lookup definitions, setup texts). Each byte is
//   the character of the same number, U+0000..U+00FF (Latin-1), and back; a
//   character beyond U+00FF cannot be stored and becomes '?'. Every byte
//   survives the round trip, whatever it is.
// - UTF-8 text: what the desktop deals in (file paths, the program's own
//   titles, labels and messages). Converted as UTF-8 both ways.
//
// For ASCII both give the same result.

#include <QString>

#include <string>
#include <string_view>

namespace kovra {

QString stored_to_qstring(std::string_view bytes);
std::string qstring_to_stored(const QString& text);

QString utf8_to_qstring(std::string_view text);
std::string qstring_to_utf8(const QString& text);

} // namespace kovra
