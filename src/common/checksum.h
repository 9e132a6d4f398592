#pragma once
// The checksum routine of the system files in its three modes: which bytes
// the CRC-16 covers and where the result is stored.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kovra {

enum ChecksumType : int {
    checksum_program = 0,     // bytes 5..L-1, stored at L
    checksum_whole_file = 1,  // bytes 0..L-1, stored at L
    checksum_header_slot = 2, // bytes 0..3, 5..19, 22..L-1, stored at 20
};

// The checksum of the bytes that checksum_type covers in data[0 .. end-1].
// Bytes past the data's size are not read.
std::uint16_t compute_checksum(const std::uint8_t* data, std::size_t size, std::size_t end,
                               int checksum_type);

// Adds the checksum to a file image whose data ends at its current size:
// appended for modes 0 and 1, written at offsets 20 and 21 for mode 2 (the
// image must then be at least 22 bytes). False when that is impossible.
bool append_checksum(std::vector<std::uint8_t>& image, int checksum_type);

// Reads L from the first four bytes of the file image, computes the
// checksum of the covered bytes up to L-1 and compares it with the stored
// one. A file too short to hold what L names is not valid. Shows the
// progress window "Open File Checksum" / "Verifying Checksum" meanwhile.
bool isvalid_checksum(const std::vector<std::uint8_t>& file, int checksum_type);

} // namespace kovra
