#pragma once
// Programs shared by the program tests: the smallest program file (TEST, one
// record field in its default state) as bytes, and builders for the model.

#include "program/program_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::test {

// TEST: no start or end text, switch byte 0x20, one default record field.
inline const std::vector<std::uint8_t> test_program_bytes = {
    0x00, 0x00, 0x00, 0x3B, 0x49, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x54, 0x45, 0x53, 0x54, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0xDA, 0x44, 0x00,
    0x00, 0x00, 0x13, 0xFA, 0x01, 0x42, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41,
    0x00, 0x00, 0x00, 0x00, 0x0D, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x27, 0xCD};

// Empties the module state completely (hooks back to their defaults).
inline void reset_program()
{
    program = PROGRAM_STATE{};
    init_programming();
}

// A field with the editor's defaults, appended to the program.
inline FIELD_DEFINITION& add_default_field()
{
    FIELD_DEFINITION* f = program.fields.append();
    init_field(*f);
    return *f;
}

// The TEST program in the model, as the programming window leaves it
// before a save.
inline void make_test_program()
{
    reset_program();
    set_program_name(program.program_header, "TEST");
    program.program_header.bit_values = 0x20;
    add_default_field();
}

// A record field on its own screen at the given place.
inline FIELD_DEFINITION& add_field_at(unsigned row, unsigned start_col, unsigned end_col,
                                      bool new_screen = false)
{
    FIELD_DEFINITION& f = add_default_field();
    f.start_row = f.end_row = static_cast<std::uint8_t>(row);
    f.start_col = static_cast<std::uint8_t>(start_col);
    f.end_col = static_cast<std::uint8_t>(end_col);
    if (new_screen)
        f.bit_values1 |= BV1_NEW_SCREEN;
    else
        f.bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
    return f;
}

// A program that uses every byte of the format: header and record fields,
// texts with key codes and the byte 255, every carried value set.
void make_rich_program();

} // namespace kovra::test
