#pragma once
// The serial line as the transfers and the monitor use it. The POSIX termios
// implementation and the in-memory pair for tests arrive with the
// communications code; this interface is where they plug in.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kovra {

struct LineSettings {
    unsigned baud_rate = 9600;
    unsigned data_bits = 8; // 7 or 8
    unsigned stop_bits = 1; // 1 or 2
    unsigned parity = 0;    // 0 none, 1 odd, 2 even
    bool xon_xoff = false;
    bool rts_cts = false;
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens the device exclusively; false when it is missing or in use.
    virtual bool open(const std::string& path, const LineSettings& settings) = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // One byte if one is waiting; -1 when none arrived within wait_ms.
    virtual int read_byte(unsigned wait_ms) = 0;
    // Writes all bytes within the device's write limit; false on a timeout.
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
    virtual std::size_t output_queue() = 0;
    virtual bool line_error() = 0;
    virtual bool carrier_detect() = 0;
};

} // namespace kovra
