// The plain receiver on bytes from a hostile line, in timed pieces as for
// the XMODEM receiver: it must keep exactly what arrived, in order.

#include "comm/ascii_transfer.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_view.h"
#include "platform/clock.h"
#include "platform/memory_serial_device.h"
#include "platform/temp_file.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    reset_comm_state();
    comm_setup.protocol = 0;
    auto target = TempFile::create();
    if (!target)
        return 0;
    target->close();

    MemoryLine line;
    set_clock(&line.clock());
    std::vector<std::uint8_t> sent;
    std::uint64_t at = 0;
    std::size_t i = 0;
    while (i + 2 <= size) {
        at += std::uint64_t{data[i]} * 50;
        const std::size_t n = std::min<std::size_t>(data[i + 1], size - i - 2);
        line.deliver_at(0, at, std::vector<std::uint8_t>(data + i + 2, data + i + 2 + n));
        i += 2 + n;
    }
    // A line that never sends keeps the receiver waiting: Cancel it late.
    HeadlessTransferView view;
    view.on_cancel_poll = [&line] { return line.now() > 100000; };
    auto port = line.device(0);
    port->open("fuzz");
    const int result = ascii_receive_file(view, *port, target->path());
    if (result > 0 || result < -8)
        __builtin_trap();
    const auto written = read_whole_file(target->path());
    const auto got = line.delivered_to(0);
    // What was written is a prefix of what arrived (all of it unless the
    // silence rule ended the reception before a later piece).
    if (!written || written->size() > got.size() ||
        !std::equal(written->begin(), written->end(), got.begin()))
        __builtin_trap();
    set_clock(nullptr);
    reset_comm_state();
    return 0;
}
