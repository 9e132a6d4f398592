// The termios device on pseudo-terminals: exclusive opening (root
// included), settings read back, reads that never block, waits that sleep,
// a device without modem lines, and a far end that goes away.

#include "platform/posix_serial_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace kovra {
namespace {

// A pseudo-terminal; the test holds the master side, the device opens the
// slave side by its path.
class Pty {
public:
    Pty()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = ::ptsname(master_);
    }
    ~Pty() { close_master(); }
    const std::string& path() const { return path_; }
    int master() const { return master_; }
    void close_master()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string path_;
};

LineSettings line_8n1(unsigned baud = 9600)
{
    LineSettings s;
    s.baud_rate = baud;
    return s;
}

TEST(PosixSerialDevice, CloseGivesThePortItsOwnSettingsBack)
{
    Pty pty;
    ASSERT_FALSE(pty.path().empty());
    // Another program's settings: a line terminal at 2400 baud that hangs
    // up on close.
    const int other = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(other, &before), 0);
    before.c_lflag |= ICANON | ECHO | ISIG;
    before.c_iflag |= ICRNL | IXON;
    before.c_cflag |= HUPCL;
    ::cfsetispeed(&before, B2400);
    ::cfsetospeed(&before, B2400);
    ASSERT_EQ(::tcsetattr(other, TCSANOW, &before), 0);
    ASSERT_EQ(::tcgetattr(other, &before), 0);
    {
        PosixSerialDevice d;
        ASSERT_TRUE(d.open(pty.path()));
        ASSERT_TRUE(d.configure(line_8n1(115200)));
        termios during{};
        ASSERT_EQ(::tcgetattr(other, &during), 0);
        EXPECT_EQ(during.c_lflag & ICANON, 0u) << "raw while open";
        EXPECT_EQ(during.c_cflag & HUPCL, 0u);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(other, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B2400));
    ::close(other);
}

TEST(PosixSerialDevice, AReadBackRateWithinTwoPercentIsTaken)
{
    struct Case {
        unsigned asked, reported;
        bool taken;
    };
    const Case cases[] = {
        {9600, 9600, true},     {9600, 9615, true},      {115200, 117000, true},
        {115200, 113000, true}, {115200, 119000, false}, {38400, 37500, false},
        {57600, 0, false},      {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(baud_close_enough(c.asked, c.reported), c.taken) << c.asked << " " << c.reported;
}

TEST(PosixSerialDevice, OpensOnceOnlyEvenForRoot)
{
    Pty pty;
    ASSERT_FALSE(pty.path().empty());
    PosixSerialDevice a, b;
    ASSERT_TRUE(a.open(pty.path()));
    EXPECT_FALSE(b.open(pty.path()));
    a.close();
    EXPECT_TRUE(b.open(pty.path()));
}

TEST(PosixSerialDevice, RefusesWhatIsNotATerminal)
{
    PosixSerialDevice d;
    EXPECT_FALSE(d.open("/dev/null"));
    EXPECT_FALSE(d.open("/nonexistent/ttyS9"));
    EXPECT_FALSE(d.open(""));
    EXPECT_FALSE(d.is_open());
}

TEST(PosixSerialDevice, SettingsAreReadBackAndCompared)
{
    Pty pty;
    PosixSerialDevice d;
    ASSERT_TRUE(d.open(pty.path()));
    EXPECT_TRUE(d.configure(line_8n1(9600)));
    EXPECT_TRUE(d.configure(line_8n1(14400))) << "a rate without a B constant";
    EXPECT_TRUE(d.configure(line_8n1(57600)));
    LineSettings flow = line_8n1();
    flow.obey_xon_xoff = true;
    EXPECT_TRUE(d.configure(flow));
    // A pseudo-terminal keeps only 8N1: asking for 7E1 must fail rather
    // than run with other settings than the user chose.
    LineSettings seven = line_8n1();
    seven.data_bits = 7;
    seven.parity = 2;
    EXPECT_FALSE(d.configure(seven));
    LineSettings bad = line_8n1();
    bad.stop_bits = 3;
    EXPECT_FALSE(d.configure(bad));
    bad = line_8n1(0);
    EXPECT_FALSE(d.configure(bad));
}

TEST(PosixSerialDevice, WithoutModemLinesCarrierAndCtsAreOn)
{
    Pty pty;
    PosixSerialDevice d;
    ASSERT_TRUE(d.open(pty.path()));
    LineSettings s = line_8n1();
    s.rts_cts = true;
    ASSERT_TRUE(d.configure(s));
    EXPECT_TRUE(d.carrier_detect());
    // ... and the modem steps are told that the carrier cannot be known.
    EXPECT_FALSE(d.carrier_known());
    const PortStatus st = d.query_status();
    EXPECT_FALSE(st.cts_hold);
    EXPECT_EQ(st.errors, 0u);
}

TEST(PosixSerialDevice, ReadsNeverBlockAndWaitsWakeOnInput)
{
    Pty pty;
    PosixSerialDevice d;
    ASSERT_TRUE(d.open(pty.path()));
    ASSERT_TRUE(d.configure(line_8n1()));
    std::uint8_t buf[16];
    EXPECT_EQ(d.read(buf, sizeof buf), 0u);
    using namespace std::chrono;
    auto t = steady_clock::now();
    EXPECT_FALSE(d.wait_readable(50));
    EXPECT_GE(steady_clock::now() - t, milliseconds(45));
    const char msg[] = "\x01\x02\x1A\x11\x13\x00";
    ASSERT_EQ(::write(pty.master(), msg, 6), 6);
    t = steady_clock::now();
    EXPECT_TRUE(d.wait_readable(2000));
    EXPECT_LT(steady_clock::now() - t, milliseconds(500));
    std::size_t got = 0;
    while (got < 6 && d.wait_readable(500))
        got += d.read(buf + got, sizeof buf - got);
    ASSERT_EQ(got, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 6), std::string(msg, 6))
        << "raw bytes: no translation, XON/XOFF off";
    const std::uint8_t out[] = {0x0D, 0x0A, 0xFF};
    EXPECT_EQ(d.write(out, 3), 3u);
    char back[8] = {};
    ASSERT_EQ(::read(pty.master(), back, sizeof back), 3);
    EXPECT_EQ(static_cast<unsigned char>(back[2]), 0xFF);
    EXPECT_EQ(back[0], '\r') << "no output translation";
}

TEST(PosixSerialDevice, AFarEndThatGoesAwayIsAHangUp)
{
    Pty pty;
    PosixSerialDevice d;
    ASSERT_TRUE(d.open(pty.path()));
    ASSERT_TRUE(d.configure(line_8n1()));
    pty.close_master();
    // The wait returns at once (what is still waiting can be read first);
    // the read then finds the far end gone.
    using namespace std::chrono;
    const auto t = steady_clock::now();
    d.wait_readable(1000);
    EXPECT_LT(steady_clock::now() - t, milliseconds(500));
    std::uint8_t b;
    EXPECT_EQ(d.read(&b, 1), 0u);
    EXPECT_TRUE(d.hung_up());
    EXPECT_FALSE(d.wait_readable(1000));
}

} // namespace
} // namespace kovra
