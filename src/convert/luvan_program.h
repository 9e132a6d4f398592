#pragma once
// The Luvan program file (.PRG), converted into the program model.
//
// Body after the frame (kind 'I'), every item a compressed field:
//   name; seven counter bytes c0..c6 (header count, stored and interactive
//   headers, record count, stored and interactive records, switches); start
//   text, start delay, end text, end delay; then c0 + c3 fields, each: the
//   descriptor (d0 switches, d1 type, d2/d3 start and end row and column,
//   d4/d5 sizes, d14 source, d15/d16 bar-code bits), prompt, display pattern,
//   input mask, default data, one unused field, lookup definition, transmit
//   flag, output format, prefix, prefix delay, suffix, suffix delay.
//
// Usage (the program reader's hand-over):
//   hand_overs.convert_older_program = [](void*, const std::string& f) {
//       return open_luvan_program_file(f);
//   };

#include "program/program_model.h"

#include <cstdint>
#include <span>
#include <string>

namespace kovra {

// Converts the program file's bytes into state, which the caller has emptied
// before. 1 when a program was converted; 0 when the frame's length is wrong,
// the kind is not 'I', the counts name more than 250 fields, a descriptor has
// fewer than six bytes, or the file ends inside its fields (no message: the
// programming window reports the file as not valid). What was converted
// before a refusal stays in the model, as the caller left it otherwise.
int convert_luvan_program_bytes(std::span<const std::uint8_t> file, PROGRAM_STATE& state = program);

// The same from the file at path; "Cannot Open Program File!" (caption "Open
// File") and 0 when it cannot be read.
int open_luvan_program_file(const std::string& path);

} // namespace kovra
