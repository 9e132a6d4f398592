#pragma once
// The plain transfer: a file's bytes as they are, and a reception that is
// everything arriving until the line falls silent.

#include <cstdint>
#include <string>

namespace kovra {

class SerialDevice;
class TransferView;

// A reception is over when the line has been silent this long.
constexpr std::uint32_t ascii_silence_ms = 5000;
// With a modem: the pause before the first byte and after the last.
constexpr std::uint32_t ascii_modem_lead_ms = 5000;
constexpr std::uint32_t ascii_modem_tail_ms = 40000;

int ascii_send_file(TransferView& dialog, SerialDevice& port, const std::string& file_name);
int ascii_receive_file(TransferView& dialog, SerialDevice& port, const std::string& file_name);

} // namespace kovra
