// kovra-tool and the serial devices: `ports` over a fake /dev and /sys with
// the mappings of [PORTS], a device the user may not open (run as an
// ordinary user), and a device that goes away in the middle of a send (a
// pseudo-terminal whose other side is closed).

#include "support/fake_serial_tree.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace kovra {
namespace {

using test::run_command;
using test::shell_quote;

class SerialTool : public ::testing::Test {
protected:
    SerialTool()
    {
        ::chmod(dir.path().c_str(), 0755);
        ::mkdir(dir.file("config").c_str(), 0755);
    }
    void settings(const std::string& text) const { dir.write("config/RURORO.INI", text); }
    test::CommandResult tool(const std::string& args) const
    {
        return run_command("XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " " +
                           shell_quote(KOVRA_TOOL_PATH) + " " + args);
    }
    test::TempDir dir;
};

TEST_F(SerialTool, PortsListsTheDevicesAndWhatEachComPortStandsFor)
{
    test::FakeSerialTree tree;
    ASSERT_FALSE(tree.pty().empty());
    settings("[COMM]\nPORT=2\n[PORTS]\nCOM2=" + tree.adapter_by_id() + "\nCOM6=/dev/ttyUSB9\n");
    const auto r = tool("ports --root " + shell_quote(tree.root()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    char real[PATH_MAX];
    ASSERT_NE(::realpath(tree.pty().c_str(), real), nullptr);
    EXPECT_EQ(r.out, "device\t" + tree.dev("ttyACM0") +
                         "\t-\tKovra Cradle\n"
                         "device\t" +
                         tree.dev("ttyS0") +
                         "\t-\t-\n"
                         "device\t" +
                         tree.dev("ttyS3") +
                         "\t-\t-\n"
                         "device\t" +
                         tree.dev("ttyS10") +
                         "\t-\t-\n"
                         "device\t" +
                         tree.dev("ttyUSB0") + "\t" + tree.adapter_by_id() +
                         "\tFTDI FT232R USB UART\n"
                         "device\t" +
                         std::string(real) + "\t" + tree.pty_by_id() +
                         "\t-\n"
                         "port\tCOM1\t/dev/ttyS0\tdefault\tabsent\n"
                         "port\tCOM2\t" +
                         tree.adapter_by_id() +
                         "\tmapped\tpresent\n"
                         "port\tCOM3\t/dev/ttyS2\tdefault\tabsent\n"
                         "port\tCOM4\t/dev/ttyS3\tdefault\tabsent\n"
                         "port\tCOM6\t/dev/ttyUSB9\tmapped\tabsent\n"
                         "comm\tCOM2\n");

    // Nothing present: said on standard error, and still a success.
    test::TempDir empty;
    const auto none = tool("ports --root " + shell_quote(empty.path()));
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "No serial devices found.\n");
    EXPECT_EQ(none.out.rfind("port\tCOM1\t/dev/ttyS0\tdefault\tabsent\n", 0), 0u) << none.out;
}

// The device of the terminal belongs to a group the user is not in: the
// tool says which group to join and how, and fails.
TEST_F(SerialTool, ADeviceTheUserMayNotOpenNamesTheGroupToJoin)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the device a group the user is not in";
    const ::group* g = ::getgrnam("dialout");
    const std::string group = g ? "dialout" : "4321";
    dir.write("ttyUSB0", std::string());
    ASSERT_EQ(::chown(dir.file("ttyUSB0").c_str(), 0, g ? g->gr_gid : 4321), 0);
    ASSERT_EQ(::chmod(dir.file("ttyUSB0").c_str(), 0660), 0);
    dir.write("ORDERS.PGK", std::string(300, 'x'));
    ASSERT_EQ(::chmod(dir.file("ORDERS.PGK").c_str(), 0644), 0);
    const std::string command = "send " + shell_quote(dir.file("ORDERS.PGK")) + " --device " +
                                shell_quote(dir.file("ttyUSB0"));
    const bool told = test::as_ordinary_user([&] {
        const auto r = tool(command);
        return r.status == 1 && r.err.find("Error Opening Com Port.") != std::string::npos &&
               r.err.find("only the members of the group " + group) != std::string::npos &&
               r.err.find("sudo adduser $USER " + group) != std::string::npos &&
               r.err.find("log out and log in again") != std::string::npos;
    });
    EXPECT_TRUE(told);
}

// Reads n bytes from fd within ms; false when they did not come.
bool read_bytes(int fd, std::size_t n, int ms)
{
    std::size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0)
            return false;
        char buf[256];
        const ssize_t r = ::read(fd, buf, std::min(n - got, sizeof buf));
        if (r <= 0)
            return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

TEST_F(SerialTool, ADeviceThatGoesAwayDuringASendIsNamedAndFailsIt)
{
    // Not inherited by the tool: closing it here must end the far side.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string pty = ::ptsname(master);
    dir.write("ORDERS.PGK", std::string(1000, 'x'));
    test::CommandResult r;
    std::thread run([&] {
        r = tool("send " + shell_quote(dir.file("ORDERS.PGK")) + " --device " + shell_quote(pty) +
                 " --flow none");
    });
    // Once the tool has made the line raw, the terminal asks for the file,
    // takes the first block and then goes away in the middle of the second.
    bool raw = false;
    for (int i = 0; i < 400 && !raw; ++i) {
        termios t{};
        raw = ::tcgetattr(master, &t) == 0 && (t.c_lflag & ICANON) == 0;
        if (!raw)
            ::usleep(5000);
    }
    const char start = 'C', ack = 0x06;
    const bool first_block =
        raw && ::write(master, &start, 1) == 1 && read_bytes(master, 133, 3000);
    const bool second_begun =
        first_block && ::write(master, &ack, 1) == 1 && read_bytes(master, 40, 3000);
    ::close(master);
    run.join();
    EXPECT_TRUE(raw);
    EXPECT_TRUE(first_block);
    EXPECT_TRUE(second_begun);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out, "Transmit Error\n");
    EXPECT_NE(r.err.find("The serial device " + pty + " has gone: was it unplugged?"),
              std::string::npos)
        << r.err;
}

// A pseudo-terminal pair: the test holds the master side.
struct PtyPair {
    int master = -1;
    std::string slave;
    PtyPair()
    {
        // Not inherited by the tool: closing it here must end the far side.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = ::ptsname(master);
    }
    ~PtyPair() { close(); }
    void close()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    // Waits until the tool has made the line raw.
    bool wait_raw() const
    {
        for (int i = 0; i < 400; ++i) {
            termios t{};
            if (::tcgetattr(master, &t) == 0 && (t.c_lflag & ICANON) == 0)
                return true;
            ::usleep(5000);
        }
        return false;
    }
};

// With standard error on a terminal, the send shows its progress line: the
// bar fills and the share reaches 100%, the counters follow it.
TEST_F(SerialTool, ASendOnATerminalShowsItsProgressLine)
{
    PtyPair line, screen;
    ASSERT_FALSE(line.slave.empty());
    ASSERT_FALSE(screen.slave.empty());
    dir.write("ORDERS.PGK", std::string(1000, 'x'));
    std::string shown;
    bool reading = true;
    std::thread watch([&] {
        char buf[512];
        while (reading) {
            pollfd p{screen.master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                const ssize_t n = ::read(screen.master, buf, sizeof buf);
                if (n > 0)
                    shown.append(buf, static_cast<std::size_t>(n));
            }
        }
    });
    test::CommandResult r;
    std::thread run([&] {
        // The group keeps the run's own capture of standard error off the
        // tool's: that goes to the terminal.
        r = run_command("{ XDG_CONFIG_HOME=" + shell_quote(dir.file("config")) + " " +
                        shell_quote(KOVRA_TOOL_PATH) + " send " +
                        shell_quote(dir.file("ORDERS.PGK")) + " --device " +
                        shell_quote(line.slave) + " --flow none 2>" + shell_quote(screen.slave) +
                        "; }");
    });
    const char start = 'C', ack = 0x06;
    bool answered = line.wait_raw() && ::write(line.master, &start, 1) == 1;
    for (int block = 0; answered && block < 8; ++block)
        answered = read_bytes(line.master, 133, 3000) && ::write(line.master, &ack, 1) == 1;
    answered = answered && read_bytes(line.master, 1, 3000) && ::write(line.master, &ack, 1) == 1;
    run.join();
    ::usleep(100000);
    reading = false;
    watch.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "Completed\n");
    EXPECT_NE(shown.find("\r[##..................]   12%  Status: Sending  Blocks Sent: 1  "
                         "Bytes Sent: 128"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("\r[####################]  100%  0:00 left  Status: Completed  "
                         "Blocks Sent: 8  Byt\r\n"),
              std::string::npos)
        << shown;
    // Rewritten in place, never past the 79 columns of a terminal that
    // gives no width; a line break after the last (the terminal makes it
    // CR LF).
    EXPECT_EQ(shown.back(), '\n');
    EXPECT_EQ(shown.find('\n'), shown.size() - 1);
}

} // namespace
} // namespace kovra
