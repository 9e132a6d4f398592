// The XMODEM receiver on bytes from a hostile line. The input is a series
// of pieces, each a pause (in units of 50 ms of line time), a length and
// that many bytes, delivered through the cable in memory whose clock runs
// the receiver's time limits in an instant. Whatever arrives, the receiver
// must end with a transfer result and write at most what it accepted.

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "platform/clock.h"
#include "platform/memory_serial_device.h"
#include "platform/temp_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    reset_comm_state();
    auto target = TempFile::create();
    if (!target)
        return 0;
    target->close();

    MemoryLine line;
    set_clock(&line.clock());
    std::uint64_t at = 0;
    std::size_t i = 0;
    std::uint64_t offered = 0;
    while (i + 2 <= size) {
        at += std::uint64_t{data[i]} * 50;
        const std::size_t n = std::min<std::size_t>(data[i + 1], size - i - 2);
        line.deliver_at(0, at, std::vector<std::uint8_t>(data + i + 2, data + i + 2 + n));
        offered += n;
        i += 2 + n;
    }
    if (size % 3 == 1)
        comm_setup.xmodem_retries = 1;

    auto port = line.device(0);
    port->open("fuzz");
    HeadlessTransferView view;
    const int result = xmodem_receive_file(view, *port, target->path());
    if (result > 0 || result < -8)
        __builtin_trap();
    // Nothing is written that did not arrive as a block: at most the data
    // of the packets offered, in the file on success, beside it otherwise
    // (the file itself then stays as it was: empty).
    const auto written = read_whole_file(target->path());
    if (!written || written->size() > offered || (result != 0 && !written->empty()))
        __builtin_trap();
    const std::string partial = target->path() + ".partial";
    if (const auto kept = read_whole_file(partial)) {
        if (result == 0 || kept->size() > offered)
            __builtin_trap();
        ::unlink(partial.c_str());
    }
    set_clock(nullptr);
    reset_comm_state();
    return 0;
}
