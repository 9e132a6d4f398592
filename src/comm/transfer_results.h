#pragma once
// The results every transfer returns, and the status texts the windows and
// kovra-tool show for them.

#include <string>

namespace kovra {

enum TransferResult : int {
    transfer_completed = 0,
    transfer_error = -1,
    transfer_user_abort = -2,
    transfer_no_carrier = -3,
    transfer_modem_error = -4,
    transfer_dial_canceled = -5,
    transfer_file_error = -6,
    transfer_retries_exceeded = -7,
    transfer_timeout = -8,
};

// "Completed", "Transmit Error", ... ; a value outside the table gives
// "Transmit Error", the text of a failure with no other cause.
const std::string& transfer_status_text(int result);

// The notes a transfer may add beside its status text.
// Every block was acknowledged, the answer to the end of the file never
// came: the receiver has the data, but did not say that it closed it.
inline const std::string note_end_unconfirmed = "The receiver did not confirm the end.";
// A receive that did not complete left the old file as it was and kept
// what arrived under this name (the target's bare name with ".partial").
std::string partial_file_note(const std::string& partial_name);

} // namespace kovra
