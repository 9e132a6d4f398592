#pragma once
// The serial line as the transfers and the monitor use it: one open device,
// its line settings, a status query, reads that never block, writes with a
// time limit and the carrier. The termios implementation drives real ports
// and pseudo-terminals; the in-memory pair stands in for both in tests.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kovra {

struct LineSettings {
    unsigned baud_rate = 9600;
    unsigned data_bits = 8; // 5 to 8
    unsigned stop_bits = 1; // 1 or 2
    unsigned parity = 0;    // 0 none, 1 odd, 2 even
    // Output stops on XOFF from the other side and goes on at XON.
    bool obey_xon_xoff = false;
    // The device sends XOFF when its input fills up and XON when it drains.
    bool send_xon_xoff = false;
    unsigned xon_limit = 256;
    unsigned xoff_limit = 256;
    // Output waits for CTS and RTS is the handshake line; otherwise RTS is
    // simply held on and CTS ignored.
    bool rts_cts = false;

    bool operator==(const LineSettings&) const = default;
};

struct PortStatus {
    // Non-zero when the device saw a line error (framing, parity, overrun,
    // break) since the last query; the query clears it.
    std::uint32_t errors = 0;
    bool cts_hold = false;  // output waits for CTS
    bool dsr_hold = false;  // output waits for DSR
    bool xoff_hold = false; // output held by an XOFF received
    bool xoff_sent = false; // XOFF was sent to the other side
    std::size_t in_queue = 0;
    std::size_t out_queue = 0;
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens the device for reading and writing, shared with nobody; false
    // when it is missing or in use.
    virtual bool open(const std::string& path) = 0;
    // Applies the settings; false when the device refuses them (or keeps
    // other settings than those asked for).
    virtual bool configure(const LineSettings& settings) = 0;
    // The longest a write may wait for the line to take its bytes; 0 means
    // no limit. False when the device cannot do it.
    virtual bool set_write_limit(unsigned ms) = 0;
    virtual PortStatus query_status() = 0;
    // Copies what the line holds, up to capacity bytes; 0 when nothing is
    // waiting. Never blocks.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t capacity) = 0;
    // Writes within the write limit; returns how many bytes were taken.
    virtual std::size_t write(const std::uint8_t* data, std::size_t size) = 0;
    // Waits up to ms for input without using the processor; true when
    // something is waiting to be read. Returns at once on a hang-up.
    virtual bool wait_readable(unsigned ms) = 0;
    // The carrier-detect line; a device without modem lines reports it on.
    virtual bool carrier_detect() = 0;
    // False for a device without modem lines (a pseudo-terminal, an adapter
    // wired for TX, RX, RTS and CTS only), whose carrier_detect cannot tell a
    // call from no call.
    virtual bool carrier_known() { return true; }
    // True once the device has gone away (cable pulled, adapter unplugged,
    // the other end of a pseudo-terminal closed).
    virtual bool hung_up() = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;
};

} // namespace kovra
