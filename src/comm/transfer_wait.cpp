#include "comm/transfer_wait.h"

#include "comm/xmodem.h"

#include <cstdio>

namespace kovra {

std::uint32_t peer_wait_limit_ms(bool sending, std::uint32_t protocol, bool auto_receive)
{
    if (protocol != 1)
        return 0;
    if (sending)
        return xmodem::start_limit_ms;
    if (auto_receive)
        return 0;
    return static_cast<std::uint32_t>(xmodem::handshake_attempts) * xmodem::handshake_attempt_ms;
}

namespace {

std::string minutes_and_seconds(std::uint32_t ms)
{
    const std::uint32_t s = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(s / 60),
                  static_cast<unsigned>(s % 60));
    return text;
}

} // namespace

std::string waiting_status_text(std::uint32_t waited_ms, std::uint32_t limit_ms)
{
    if (limit_ms == 0)
        return "Waiting " + minutes_and_seconds(waited_ms);
    const std::uint32_t shown = waited_ms < limit_ms ? waited_ms : limit_ms;
    return "Waiting " + minutes_and_seconds(shown) + " of " + minutes_and_seconds(limit_ms);
}

} // namespace kovra
