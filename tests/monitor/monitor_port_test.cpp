// The monitor's port: its mode text and line settings (a listener that
// sends nothing unless asked), the three opening messages, the bounded wait
// for a clear line, and the capture pump over a cable in memory.

#include "monitor/monitor_lines.h"
#include "monitor/monitor_port.h"
#include "monitor/monitor_settings.h"
#include "platform/clock.h"
#include "platform/memory_serial_device.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovra {
namespace {

class MonitorPortTest : public testing::Test {
protected:
    MonitorPortTest()
    {
        reset_monitor_state();
        reset_monitor_port_hooks();
        set_clock(&line.clock());
        monitor_port_hooks.make_device = [this] { return line.device(0); };
        mon_com_setup.port = 1;
    }
    ~MonitorPortTest() override
    {
        set_clock(nullptr);
        reset_monitor_port_hooks();
    }
    test::FreshSettings settings;
    MemoryLine line;
};

TEST_F(MonitorPortTest, ModeTextUsesTheMonitorsParityLetters)
{
    MON_COM_SETUP s;
    s.port = 3;
    EXPECT_EQ(mon_mode_text(s), "COM3:9600,n,8,1");
    s.parity = 1;
    s.databits = 7;
    s.stopbits = 2;
    EXPECT_EQ(mon_mode_text(s), "COM3:9600,e,7,2");
    s.parity = 2;
    EXPECT_EQ(mon_mode_text(s), "COM3:9600,o,7,2");
    s.parity = 3;
    EXPECT_EQ(mon_mode_text(s), "COM3:9600,?,7,2");
}

TEST_F(MonitorPortTest, LineSettingsOfACapture)
{
    struct Case {
        std::uint32_t parity, xon;
        unsigned line_parity;
        bool sends_xoff;
    } cases[] = {
        {0, 0, 0, false},
        {1, 0, 2, false}, // even: the line's own numbering has 2 for even
        {2, 0, 1, false}, // odd
        {0, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parity << " " << c.xon);
        MON_COM_SETUP s;
        s.baudrate = 19200;
        s.parity = c.parity;
        s.xon_flag = c.xon;
        LineSettings l;
        ASSERT_TRUE(mon_line_settings(s, l));
        EXPECT_EQ(l.baud_rate, 19200u);
        EXPECT_EQ(l.parity, c.line_parity);
        EXPECT_EQ(l.send_xon_xoff, c.sends_xoff);
        // Never obeys the terminal's XON/XOFF (they are data to show), never
        // RTS/CTS.
        EXPECT_FALSE(l.obey_xon_xoff);
        EXPECT_FALSE(l.rts_cts);
    }
    MON_COM_SETUP bad;
    LineSettings l;
    for (auto change :
         {+[](MON_COM_SETUP& s) { s.parity = 3; }, +[](MON_COM_SETUP& s) { s.databits = 9; },
          +[](MON_COM_SETUP& s) { s.databits = 4; }, +[](MON_COM_SETUP& s) { s.stopbits = 3; },
          +[](MON_COM_SETUP& s) { s.baudrate = 0; }}) {
        bad = MON_COM_SETUP{};
        change(bad);
        EXPECT_FALSE(mon_line_settings(bad, l));
    }
}

TEST_F(MonitorPortTest, OpensWithItsOwnSettingsAndNoWriteLimit)
{
    mon_com_setup.parity = 1;
    mon_com_setup.baudrate = 2400;
    MonitorPort port = mon_comm_initialize();
    ASSERT_TRUE(port);
    EXPECT_TRUE(line.is_open(0));
    EXPECT_EQ(line.settings(0).parity, 2u);
    EXPECT_EQ(line.settings(0).baud_rate, 2400u);
    EXPECT_FALSE(line.settings(0).send_xon_xoff);
    EXPECT_EQ(line.write_limit(0), 0u);
}

TEST_F(MonitorPortTest, TheThreeMessages)
{
    test::ScriptedPrompts prompts;
    struct Case {
        const char* text;
        std::function<void()> arrange;
    } cases[] = {
        {"Error Creating DCB", [] { mon_com_setup.databits = 9; }},
        {"Error Opening Com Port.", [this] { line.refuse_open(true); }},
        {"Error Initializing Com Port.", [this] { line.refuse_settings(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        mon_com_setup = MON_COM_SETUP{};
        mon_com_setup.port = 1;
        line.refuse_open(false);
        line.refuse_settings(false);
        c.arrange();
        prompts.clear();
        prompts.answer(Answer::Ok);
        EXPECT_FALSE(mon_comm_initialize());
        ASSERT_EQ(prompts.boxes().size(), 1u);
        EXPECT_EQ(prompts.boxes()[0].text, c.text);
        EXPECT_EQ(prompts.boxes()[0].caption, "Kovra Programmer");
        EXPECT_EQ(prompts.boxes()[0].icon, Icon::Stop);
        // Refused settings close the port again.
        EXPECT_FALSE(line.is_open(0));
    }
}

TEST_F(MonitorPortTest, APortWithoutADeviceCannotBeOpened)
{
    // COM5 has no device unless [PORTS] names one; the real device layer
    // refuses the empty path.
    reset_monitor_port_hooks();
    mon_com_setup.port = 5;
    test::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    EXPECT_FALSE(mon_comm_initialize());
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Error Opening Com Port.");
}

// A device whose line errors never stop.
class NoisyDevice : public SerialDevice {
public:
    bool open(const std::string&) override { return true; }
    bool configure(const LineSettings&) override { return true; }
    bool set_write_limit(unsigned) override { return true; }
    PortStatus query_status() override
    {
        ++queries;
        PortStatus s;
        s.errors = 1;
        return s;
    }
    std::size_t read(std::uint8_t* buffer, std::size_t capacity) override
    {
        if (sent || capacity == 0)
            return 0;
        sent = true;
        buffer[0] = 'N';
        return 1;
    }
    std::size_t write(const std::uint8_t*, std::size_t) override { return 0; }
    bool wait_readable(unsigned) override { return false; }
    bool carrier_detect() override { return true; }
    bool hung_up() override { return false; }
    void close() override {}
    bool is_open() const override { return true; }
    int queries = 0;
    bool sent = false;
};

TEST_F(MonitorPortTest, TheWaitForAClearLineIsBounded)
{
    FakeClock clock;
    set_clock(&clock);
    NoisyDevice noisy;
    EXPECT_FALSE(mon_wait_for_clear_line(noisy));
    EXPECT_GE(clock.tick_count(), mon_clear_line_limit_ms);
    EXPECT_LT(clock.tick_count(), mon_clear_line_limit_ms + 10);
    // The pump still shows what arrived on the noisy line.
    MonitorLines lines;
    const PumpResult r = pump_capture(noisy, lines, 0);
    EXPECT_TRUE(r.noisy);
    EXPECT_EQ(r.bytes, 1u);
    EXPECT_EQ(lines.lines(), std::vector<std::string>{"N"});
    set_clock(&line.clock());
}

TEST_F(MonitorPortTest, ALineErrorThatClearsIsNoNoise)
{
    MonitorPort port = mon_comm_initialize();
    ASSERT_TRUE(port);
    line.add_line_error(0);
    EXPECT_TRUE(mon_wait_for_clear_line(*port));
}

TEST_F(MonitorPortTest, ThePumpTranslatesWhatIsWaitingWithinItsShare)
{
    MonitorPort port = mon_comm_initialize();
    ASSERT_TRUE(port);
    auto terminal = line.device(1);
    ASSERT_TRUE(terminal->open(""));
    const std::string text = "ABC\rDEF\x1c"
                             "a\x1d";
    terminal->write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    MonitorLines lines;
    PumpResult r = pump_capture(*port, lines, 10);
    EXPECT_EQ(r.bytes, text.size());
    EXPECT_FALSE(r.hung_up);
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"ABC{CR}", "DEF{Ctrl a}"}));
    // Nothing waiting: the pump waits its time and comes back empty.
    const std::uint64_t before = line.now();
    r = pump_capture(*port, lines, 50);
    EXPECT_EQ(r.bytes, 0u);
    EXPECT_GE(line.now() - before, 50u);
    // A flood is taken in shares, so the caller's loop runs between them.
    const std::vector<std::uint8_t> flood(10000, 'x');
    terminal->write(flood.data(), flood.size());
    r = pump_capture(*port, lines, 0, 4096);
    EXPECT_EQ(r.bytes, 4096u);
    r = pump_capture(*port, lines, 0, 1 << 20);
    EXPECT_EQ(r.bytes, 10000u - 4096u);
    // The terminal sends nothing to the monitor's side, and the monitor
    // sends nothing to it.
    EXPECT_TRUE(line.written_by(0).empty());
    // A line that goes away is told.
    line.hang_up(0);
    r = pump_capture(*port, lines, 10);
    EXPECT_TRUE(r.hung_up);
}

} // namespace
} // namespace kovra
