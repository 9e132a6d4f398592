#include "fake_modem.h"

#include "platform/clock.h"

#include <algorithm>

namespace kovra::test {

// The modem's line as the remote terminal uses it during the call: every
// byte the program sends is recorded on its way.
class FakeModem::CallPort : public SerialDevice {
public:
    CallPort(SerialDevice& port, FakeModem& modem) : port_(port), modem_(modem) {}
    bool open(const std::string&) override { return true; }
    bool configure(const LineSettings&) override { return true; }
    bool set_write_limit(unsigned) override { return true; }
    PortStatus query_status() override { return port_.query_status(); }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override
    {
        const std::size_t n = port_.read(buffer, capacity);
        const std::uint32_t now = clock_source().tick_count();
        for (std::size_t i = 0; i < n; ++i)
            modem_.record(buffer[i], now);
        return n;
    }
    std::size_t write(const std::uint8_t* data, std::size_t size) override
    {
        return port_.write(data, size);
    }
    bool wait_readable(unsigned ms) override { return port_.wait_readable(ms); }
    bool carrier_detect() override { return true; }
    bool hung_up() override { return port_.hung_up(); }
    void close() override {}
    bool is_open() const override { return true; }

private:
    SerialDevice& port_;
    FakeModem& modem_;
};

FakeModem::FakeModem(MemoryLine& line, FakeModemScript script)
    : line_(line), script_(std::move(script))
{
    line_.set_carrier(0, false);
}

void FakeModem::record(std::uint8_t b, std::uint32_t at)
{
    std::lock_guard lock(mutex_);
    received_.push_back({b, at});
}

std::vector<FakeModem::Byte> FakeModem::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<FakeModem::Command> FakeModem::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

std::vector<std::string> FakeModem::command_texts() const
{
    std::vector<std::string> texts;
    for (const Command& c : commands())
        texts.push_back(c.text);
    return texts;
}

void FakeModem::drop_carrier()
{
    if (carrier_on_)
        dropped_at_ = clock_source().tick_count();
    carrier_on_ = false;
    line_.set_carrier(0, false);
}

void FakeModem::reply(SerialDevice& port, const std::string& text)
{
    port.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void FakeModem::take(SerialDevice& port, std::uint8_t b, std::uint32_t at)
{
    record(b, at);
    if (b == '\n')
        return;
    if (b != '\r') {
        pending_.push_back(static_cast<char>(b));
        if (pending_ == "+++") {
            {
                std::lock_guard lock(mutex_);
                commands_.push_back({pending_, at});
            }
            pending_.clear();
            reply(port, "\r\nOK\r\n");
        }
        return;
    }
    const std::string command = pending_;
    pending_.clear();
    {
        std::lock_guard lock(mutex_);
        commands_.push_back({command, at});
    }
    if (command.rfind("ATD", 0) == 0) {
        if (script_.answer_dial) {
            connect_due_ = at + script_.connect_after_ms;
            connect_scheduled_ = true;
        }
        return;
    }
    if (command == "AT H0" || command == "ATH0" || command == "ATH") {
        drop_carrier();
        reply(port, "\r\nOK\r\n");
        hung_up_ = true;
        return;
    }
    reply(port, "\r\nOK\r\n");
    if (script_.call_in && !rang_) {
        rang_ = true;
        ring_due_ = at + script_.ring_after_ms;
        ring_scheduled_ = true;
    }
}

void FakeModem::connect(SerialDevice& port)
{
    connected_at_ = clock_source().tick_count();
    line_.set_carrier(0, true);
    carrier_on_ = true;
    connected_ = true;
    reply(port, script_.connect_text);
    if (!script_.remote)
        return;
    CallPort call(port, *this);
    script_.remote(call);
    if (script_.remote_hangs_up) {
        clock_source().delay(script_.hang_up_after_ms);
        drop_carrier();
    }
}

void FakeModem::run(SerialDevice& port)
{
    Clock& clock = clock_source();
    std::uint32_t last_byte = clock.tick_count();
    while (!hung_up_) {
        const std::uint32_t now = clock.tick_count();
        if (ring_scheduled_ && now >= ring_due_) {
            ring_scheduled_ = false;
            reply(port, "\r\nRING\r\n");
            connect(port);
            last_byte = clock.tick_count();
            continue;
        }
        if (connect_scheduled_ && now >= connect_due_) {
            connect_scheduled_ = false;
            connect(port);
            last_byte = clock.tick_count();
            continue;
        }
        std::uint8_t b = 0;
        if (port.read(&b, 1) == 1) {
            last_byte = now;
            take(port, b, now);
            continue;
        }
        if (now - last_byte >= script_.idle_end_ms || port.hung_up())
            return;
        std::uint32_t wait = script_.idle_end_ms - (now - last_byte);
        if (ring_scheduled_)
            wait = std::min(wait, ring_due_ - now);
        if (connect_scheduled_)
            wait = std::min(wait, connect_due_ - now);
        port.wait_readable(std::max<std::uint32_t>(wait, 1));
    }
}

} // namespace kovra::test
