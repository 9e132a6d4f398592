#pragma once
// XMODEM with 128-byte blocks, CRC-16 or the 8-bit sum, as the terminal
// speaks it. Both directions run on an open port and report through the
// transfer's view; they return a transfer result (transfer_results.h).

#include "comm/xmodem_crc.h"

#include <cstdint>
#include <string>

namespace kovra {

class SerialDevice;
class TransferView;

namespace xmodem {
constexpr std::uint8_t SOH = 0x01;
constexpr std::uint8_t EOT = 0x04;
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t NAK = 0x15;
constexpr std::uint8_t CAN = 0x18;
constexpr std::uint8_t CRC_START = 'C';
constexpr std::size_t block_size = 128;
// The firmware upgrade's blocks, still begun with SOH.
constexpr std::size_t long_block_size = 1024;
constexpr std::size_t crc_packet_size = 133;
constexpr std::size_t sum_packet_size = 132;

// Sender: the wait for the start character, for a block's answer, and for
// the answer to EOT before it is sent again (at most eot_resends times);
// after Cancel, the wait for the answer to the packet on its way; the
// longest the start's queued requests are read.
constexpr std::uint32_t start_limit_ms = 60000;
constexpr std::uint32_t answer_limit_ms = 5000;
constexpr std::uint32_t eot_answer_ms = 1000;
constexpr int eot_resends = 3;
constexpr std::uint32_t cancel_answer_ms = 1000;
constexpr std::uint32_t start_drain_limit_ms = 100;
// Receiver: one handshake attempt, the packet timer, a packet cut short,
// and a line silent after our answer. The last is a little longer than
// the sender's 5000 ms so that a sender of our own, which resends after
// 5000 ms, is not also asked by a NAK.
constexpr std::uint32_t handshake_attempt_ms = 2000;
constexpr int handshake_attempts = 31;
constexpr int crc_attempts = 15;
constexpr std::uint32_t packet_limit_ms = 20000;
constexpr std::uint32_t short_packet_quiet_ms = 1000;
constexpr std::uint32_t silent_line_renak_ms = 5500;
// After a bad packet the line must be quiet this long before the NAK:
// enough for a few byte times at the slowest rate.
std::uint32_t purge_quiet_ms(std::uint32_t baudrate);
// An EOT is taken when nothing follows it for this long: four byte times,
// and never less than what a USB adapter may hold bytes back (16 ms).
std::uint32_t eot_quiet_ms(std::uint32_t baudrate);

// The 8-bit sum of the checksum mode.
std::uint8_t block_sum(const std::uint8_t* data, std::size_t size);
// A whole packet for a block: header, the data bytes, the check; returns
// its length (size + 5 with CRC, size + 4 with the sum).
std::size_t build_packet(std::uint8_t* packet, std::uint32_t block_number, const std::uint8_t* data,
                         bool crc_mode, std::size_t size = block_size);
} // namespace xmodem

int xmodem_send_file(TransferView& dialog, SerialDevice& port, const std::string& file_name);
int xmodem_receive_file(TransferView& dialog, SerialDevice& port, const std::string& file_name);
// The firmware upgrade's sender: xmodem_send_file with blocks of 1024
// bytes (still begun with SOH, the last one filled with 0x00 to 1024),
// "Bytes Sent:" counting 1024 a block, and Cancel noticed only once a
// packet's header and data are out (while its check goes and while its
// answer is awaited). A file that is not a sound upgrade file
// (isflash_file) is refused with "Invalid Upgrade File" and "File Error"
// before anything is read from or written to the line.
int xmodem_send_flash(TransferView& dialog, SerialDevice& port, const std::string& file_name);

// Blocks of 128 bytes a file of this size goes out as.
std::uint64_t xmodem_block_count(std::uint64_t file_size);

} // namespace kovra
