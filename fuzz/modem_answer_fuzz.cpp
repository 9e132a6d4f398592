// Dialling against a hostile modem: its answers come in timed pieces and
// the carrier may go at any moment. The dial must end (Cancel comes late),
// with one of its results, never keeping more than a pass holds.

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/modem.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "platform/clock.h"
#include "platform/memory_serial_device.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    if (size < 1)
        return 0;
    reset_comm_state();
    comm_setup.interface_mode = 1;

    MemoryLine line;
    set_clock(&line.clock());
    // The first byte: when the carrier goes, in tenths of a second (0:
    // never). Then pieces: a pause in 50 ms steps, a length, the bytes.
    const std::uint64_t drop_at = std::uint64_t{data[0]} * 100;
    std::uint64_t at = 0;
    std::size_t i = 1;
    while (i + 2 <= size) {
        at += std::uint64_t{data[i]} * 50;
        const std::size_t n = std::min<std::size_t>(data[i + 1], size - i - 2);
        line.deliver_at(0, at, std::vector<std::uint8_t>(data + i + 2, data + i + 2 + n));
        i += 2 + n;
    }
    HeadlessTransferView view;
    view.on_phone_number = [](std::string& number) {
        number = "5551234";
        return 1;
    };
    view.on_cancel_poll = [&line, drop_at] {
        if (drop_at != 0 && line.now() >= drop_at)
            line.set_carrier(0, false);
        return line.now() > 100000;
    };
    auto port = line.device(0);
    port->open("fuzz");
    const int result = send_modem(view, *port);
    if (result != transfer_completed && result != transfer_user_abort &&
        result != transfer_no_carrier)
        __builtin_trap();
    if (input_string.size() > modem_answer_capacity)
        __builtin_trap();
    disconnect_modem(view, *port);
    set_clock(nullptr);
    reset_comm_state();
    return 0;
}
