#pragma once
// A serial port or pseudo-terminal driven through termios. The device is
// opened exclusively (TIOCEXCL for ordinary users, an flock for everyone,
// root included), set to raw bytes, and read without blocking. A device
// without modem lines (pseudo-terminals, some USB adapters) behaves as a
// cable whose lines are always on: CTS present, carrier present.

#include "platform/serial_device.h"

#include <cstdint>

struct termios2;

namespace kovra {

// A read-back rate this close to the one asked for is taken: some USB
// adapters report the rate their divider achieves.
constexpr double baud_tolerance = 0.02;
bool baud_close_enough(unsigned asked, unsigned reported);

class PosixSerialDevice : public SerialDevice {
public:
    PosixSerialDevice() = default;
    ~PosixSerialDevice() override { close(); }
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    bool open(const std::string& path) override;
    bool configure(const LineSettings& settings) override;
    bool set_write_limit(unsigned ms) override;
    PortStatus query_status() override;
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override;
    std::size_t write(const std::uint8_t* data, std::size_t size) override;
    bool wait_readable(unsigned ms) override;
    bool carrier_detect() override;
    bool carrier_known() override;
    bool hung_up() override { return hung_up_; }
    void close() override;
    bool is_open() const override { return fd_ >= 0; }

    int fd() const { return fd_; }

private:
    // The sum of the kernel's line-error counters, or nothing when the
    // device keeps none.
    bool error_count(std::uint64_t& count) const;

    int fd_ = -1;
    // The settings the device had when it was opened, put back on close:
    // a port left raw, with HUPCL cleared, surprises the next program.
    termios2* original_ = nullptr;
    bool hung_up_ = false;
    bool rts_cts_ = false;
    unsigned write_limit_ms_ = 0;
    std::uint64_t errors_seen_ = 0;
};

} // namespace kovra
