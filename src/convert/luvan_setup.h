#pragma once
// The Luvan setup file (.CFG) and the transmit file (.XMT) beside it,
// converted into the setup held in memory.
//
//   .CFG  frame, kind 'S', then a raw record of 160 bytes
//   .XMT  frame, kind 'X', then four fields: start text, start delay (digits),
//         end text, end delay (digits)
//
// Usage (the setup reader's hand-over, which has the same signature):
//   hand_overs.convert_older_setup = &open_luvan_setup_file;

#include "setup/setup_model.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kovra {

constexpr std::size_t luvan_setup_record_size = 160;
using LUVAN_SETUP_RECORD = std::span<const std::uint8_t, luvan_setup_record_size>;

// Fills every option of out but the start and end texts and their delays
// (which the transmit file gives) from the record. Flag bytes get exactly the
// bits the record gives; the preamble, postamble and phone number are copied
// byte for byte, cut at a zero byte, at their capacity and at the end of the
// record. Marked parity is turned into no parity with the message "Marked
// Parity not supported on Kovra.\rChanging Option to No Parity." (caption
// "Luvan Setup Conversion", an information box).
void convert_luvan_setup_data(LUVAN_SETUP_RECORD record, SETUP_OPTIONS& out);
// The same into the setup in memory.
void convert_luvan_setup_data(LUVAN_SETUP_RECORD record);

// Converts the setup file's bytes into out: 1 when converted; 0 after "Not a
// Valid Luvan Setup File!" (caption "Open File") when the frame's length is
// wrong, the kind is not 'S', or fewer than 160 bytes follow the kind field;
// out is then untouched. The transmit texts of out are not changed.
int convert_luvan_setup_bytes(std::span<const std::uint8_t> file, SETUP_OPTIONS& out);

// Reads the transmit file's bytes into the start and end texts and delays of
// out, which are first made empty and 0. 1 when read; 0 when the frame's
// length is wrong or the file ends inside its four fields (no message), or
// after "Not a Valid Luvan Transmit File!" (caption "Open File") when its kind
// is not 'X'. Texts are cut at 250 bytes and at a zero byte, delays above 99
// become 99.
int read_xmit_data(std::span<const std::uint8_t> file, SETUP_OPTIONS& out);

// The transmit file read from path into out (by default the setup in
// memory); 0 without a message when it cannot be read.
int read_xmit_file(const std::string& path, SETUP_OPTIONS& out);
int read_xmit_file(const std::string& path);

// The transmit file's path beside a setup file: the extension of the file's
// own name (everything from the first point of the name, not of the folders
// above it) replaced by ".XMT"; a name without a point gets ".XMT" added.
std::string luvan_transmit_path(const std::string& setup_path);

// Converts the Luvan setup file at path, and the transmit file beside it,
// into the setup in memory. 1 when converted; 0 after "Cannot Open Setup
// File!" or "Not a Valid Luvan Setup File!" (caption "Open File"), with the
// setup unchanged. A transmit file that is missing or not valid leaves the
// start and end texts empty and their delays 0; the result is still 1. The
// transmit file is looked for as NAME.XMT and, when there is none, as
// NAME.xmt.
int open_luvan_setup_file(const std::string& path);

} // namespace kovra
