#pragma once
// The texts of the send/receive window's settings row.

#include "comm/comm_setup.h"

#include <array>
#include <string>

namespace kovra {

// Left to right: interface, baud rate, line format (parity letter, data
// bits, stop bits, as N81), port, protocol, auto receive file mode. A value
// outside the setup lists shows what a transfer will really do with it: a
// protocol other than XMODEM runs the plain transfer ("NONE"), a file mode
// other than increment appends, a port or bit count shows its number, and a
// parity no line accepts shows "?".
std::array<std::string, 6> sendreceive_status_texts(const COMM_SETUP& setup);

} // namespace kovra
