#pragma once
// Texts of Luvan program fields that mean something else here: the lookup
// definition, and the stamp letters of a stamp field's prompt, from which
// the input mask and the display pattern are built.

#include <cstddef>
#include <string>

namespace kovra {

// Longest lookup definition, input mask and display pattern a conversion
// makes; longer results are cut.
constexpr std::size_t luvan_converted_text_max_length = 80;

// Rewrites a Luvan lookup definition, in place, into this system's lookup
// definition string (at most 80 characters).
//   table (S1 not beginning with F or f): the C/c letters of S1 go,
//     "TC,abc" -> "T,abc";
//   file: the C/c letters and the "2" of S1 go ("2" gives two display rows,
//     r = 2, else r = 1), and the segments before any "?" are filled up to
//     name, fields, compare, display, start and end row:
//     "F2,ITEMS,3,1,2"     -> "F,ITEMS,3,1,1,1,2"
//     "F2,A,3,1,2,1,ERR"   -> "F,A,3,1,2,1,2,?ERR"
//     "F,ITEMS?NOT FOUND"  -> "F,ITEMS,1,1,1,1,1,?NOT FOUND"
// S1 is the text before the first comma or "?".
void convert_lookup_string(std::string& text);

// The input mask and the display pattern of a Luvan stamp field, from the
// stamp letters of its prompt (at most 80 characters each):
//   Y y                  AAAA  ____
//   M m D d H h I i S s  AA    __
//   W w                  A     _
//   /                    I     /
//   any other            I     the character itself
// so "M/D/Y" gives the mask "AAIAAIAAAA" and the pattern "__/__/____".
std::string convert_stamp_inputmask(const std::string& stamp);
std::string convert_stamp_displaypattern(const std::string& stamp);

} // namespace kovra
