#pragma once
// The wait for the terminal at the start of a transfer, as the send/receive
// window shows it: "Waiting" with the time waited so far and, where the
// transfer gives up, the time it waits at most.

#include <cstdint>
#include <string>

namespace kovra {

// How long a transfer waits for the terminal to start before it ends with
// "Timeout Error": the XMODEM sender's wait for the start character, the
// XMODEM receiver's requests. 0 when it waits until Cancel (a plain
// receive, every auto receive) or does not wait at all (a plain send).
std::uint32_t peer_wait_limit_ms(bool sending, std::uint32_t protocol, bool auto_receive);

// "Waiting 0:12 of 1:00" (minutes and seconds, never more than the limit),
// or "Waiting 0:12" without a limit.
std::string waiting_status_text(std::uint32_t waited_ms, std::uint32_t limit_ms);

} // namespace kovra
