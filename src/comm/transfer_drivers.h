#pragma once
// A whole transfer from opening the port to the final status text, as the
// send/receive window's action button and kovra-tool start it. Both run on
// the caller's thread and report through the view; both return the result
// (transfer_results.h), or transfer_error when the port could not be
// opened (its message has then been shown and no status is set).

#include <cstdint>
#include <string>

namespace kovra {

class TransferView;

int send_file(TransferView& dialog, const std::string& file_name);
// In auto receive this repeats until Cancel and may change file_name
// (numbered extensions): every reception but a cancelled one is logged, and
// a failure that would come back at once (the file, the device, the
// carrier) is tried again after a pause that Cancel ends, doubling from
// the first to the longest while the failures last. A device that has gone
// is opened again once it is back. It returns "User Abort" then, or
// transfer_error when the port could not be opened at the start.
int receive_file(TransferView& dialog, std::string& file_name);

constexpr std::uint32_t auto_receive_first_pause_ms = 1000;
constexpr std::uint32_t auto_receive_longest_pause_ms = 30000;

} // namespace kovra
