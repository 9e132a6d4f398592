#pragma once
// A whole transfer from opening the port to the final status text, as the
// send/receive window's action button and kovra-tool start it. Both run on
// the caller's thread and report through the view; both return the result
// (transfer_results.h), or transfer_error when the port could not be
// opened (its message has then been shown and no status is set).

#include <string>

namespace kovra {

class TransferView;

int send_file(TransferView& dialog, const std::string& file_name);
// In auto receive this repeats until Cancel (or until the file or the
// device fails for good) and may change file_name (numbered extensions).
int receive_file(TransferView& dialog, std::string& file_name);

} // namespace kovra
