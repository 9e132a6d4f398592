// Our XMODEM against lrzsz's sx and rx, a sender and a receiver nobody here
// wrote, over a pseudo-terminal cable.

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "interop_support.h"
#include "platform/clock.h"
#include "platform/posix_serial_device.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kovra {
namespace {

using namespace test;

std::vector<std::uint8_t> file_bytes(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> v(size);
    std::uint32_t x = seed * 7919u + 1;
    for (auto& b : v) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    if (!v.empty())
        v.back() = 0x7E; // not padding
    return v;
}

class Lrzsz : public ::testing::Test {
protected:
    Lrzsz()
    {
        reset_comm_state();
        set_clock(nullptr);
    }
    ~Lrzsz() override { reset_comm_state(); }
    void SetUp() override
    {
        KOVRA_NEED_PEER(have_program("socat") && have_program("sx") && have_program("rx"),
                        "socat or lrzsz (sx, rx) is not installed");
        cable = std::make_unique<SocatCable>(dir.path());
        KOVRA_NEED_PEER(cable->ok(), "socat could not make a pseudo-terminal pair");
        ASSERT_TRUE(port.open(cable->b()));
        LineSettings s;
        s.baud_rate = 115200;
        ASSERT_TRUE(port.configure(s));
        ASSERT_TRUE(port.set_write_limit(2000));
    }

    TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<SocatCable> cable;
    PosixSerialDevice port;
    HeadlessTransferView view;
};

struct Size {
    std::size_t bytes;
};

class OurSenderToRx : public Lrzsz, public ::testing::WithParamInterface<std::tuple<Size, bool>> {};

TEST_P(OurSenderToRx, FileArrives)
{
    const auto [size, crc] = GetParam();
    const auto bytes = file_bytes(size.bytes, static_cast<unsigned>(size.bytes));
    dir.write("out.bin", bytes);
    ::mkdir(dir.file("rx").c_str(), 0755);
    // rx empties its input and output queues at moments of its own: a
    // packet that follows its ACK at once is sometimes lost (costing a
    // resend), and its ACK of our EOT often is.
    comm_setup.xmodem_retries = 3;
    Child rx;
    std::vector<std::string> argv = {"rx", "-q", "-b"};
    if (crc)
        argv.push_back("-c");
    argv.push_back("got.bin");
    ASSERT_TRUE(rx.start(argv, dir.file("rx"), cable->a(), dir.file("rx.err")));
    const int result = xmodem_send_file(view, port, dir.file("out.bin"));
    const int rx_status = rx.wait(20000);
    port.close();
    SCOPED_TRACE("rx said: " + dir.read("rx.err"));
    // rx's ACK of our EOT is often lost as it exits; every block had its
    // ACK, so the send has completed all the same (with a note).
    EXPECT_EQ(result, transfer_completed) << transfer_status_text(result);
    EXPECT_EQ(rx_status, 0);
    auto got = dir.read_bytes("rx/got.bin");
    ASSERT_GE(got.size(), bytes.size());
    EXPECT_EQ(got.size(), (bytes.size() + 127) / 128 * 128);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), got.begin()));
    for (std::size_t i = bytes.size(); i < got.size(); ++i)
        ASSERT_EQ(got[i], 0x00) << "our sender fills with 0x00";
    std::printf("    our sender to rx: %s\n", transfer_status_text(result).c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, OurSenderToRx,
                         ::testing::Values(std::make_tuple(Size{1}, true),
                                           std::make_tuple(Size{1000}, false),
                                           std::make_tuple(Size{100000}, false),
                                           std::make_tuple(Size{1 << 20}, true)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param).bytes) +
                                    (std::get<1>(info.param) ? "_crc" : "_sum");
                         });

class SxToOurReceiver : public Lrzsz, public ::testing::WithParamInterface<Size> {};

TEST_P(SxToOurReceiver, FileArrives)
{
    const std::size_t size = GetParam().bytes;
    const auto bytes = file_bytes(size, static_cast<unsigned>(size) + 3);
    dir.write("out.bin", bytes);
    Child sx;
    ASSERT_TRUE(sx.start({"sx", "-q", "-b", dir.file("out.bin")}, dir.path(), cable->a()));
    const int result = xmodem_receive_file(view, port, dir.file("in.bin"));
    const int sx_status = sx.wait(20000);
    EXPECT_EQ(result, transfer_completed) << transfer_status_text(result);
    EXPECT_EQ(sx_status, 0) << "sx got the ACK of its EOT";
    const auto got = dir.read_bytes("in.bin");
    ASSERT_GE(got.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), got.begin()));
    // sx fills the last block with 0x1A, and a plain file keeps it.
    EXPECT_EQ(got.size(), (bytes.size() + 127) / 128 * 128);
    for (std::size_t i = bytes.size(); i < got.size(); ++i)
        ASSERT_EQ(got[i], 0x1A);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SxToOurReceiver,
                         ::testing::Values(Size{1}, Size{127}, Size{128}, Size{5000}, Size{100000},
                                           Size{1 << 20}),
                         [](const auto& info) { return std::to_string(info.param.bytes); });

TEST_F(Lrzsz, SxSendsAProgramFileWhole)
{
    // A program file whose checksum ends in 0x00 arrives at its stated size
    // even though sx fills with 0x1A.
    std::vector<std::uint8_t> program(300, 0x41);
    const std::uint32_t stated = 298;
    program[0] = 0;
    program[1] = 0;
    program[2] = static_cast<std::uint8_t>(stated >> 8);
    program[3] = static_cast<std::uint8_t>(stated);
    program[4] = 'I';
    program[299] = 0x00;
    dir.write("P.PGK", program);
    Child sx;
    ASSERT_TRUE(sx.start({"sx", "-q", "-b", dir.file("P.PGK")}, dir.path(), cable->a()));
    EXPECT_EQ(xmodem_receive_file(view, port, dir.file("GOT.PGK")), transfer_completed);
    EXPECT_EQ(sx.wait(20000), 0);
    EXPECT_EQ(dir.read_bytes("GOT.PGK"), program);
}

TEST_F(Lrzsz, EmptyFileBothWays)
{
    dir.write("empty.bin", "");
    {
        Child sx;
        ASSERT_TRUE(sx.start({"sx", "-q", "-b", dir.file("empty.bin")}, dir.path(), cable->a()));
        EXPECT_EQ(xmodem_receive_file(view, port, dir.file("in.bin")), transfer_completed);
        sx.wait(20000);
        EXPECT_TRUE(dir.exists("in.bin"));
        EXPECT_TRUE(dir.read_bytes("in.bin").empty());
    }
    {
        ::mkdir(dir.file("rx").c_str(), 0755);
        comm_setup.xmodem_retries = 3;
        Child rx;
        ASSERT_TRUE(rx.start({"rx", "-q", "-b", "-c", "got.bin"}, dir.file("rx"), cable->a()));
        const int result = xmodem_send_file(view, port, dir.file("empty.bin"));
        EXPECT_EQ(result, transfer_completed) << transfer_status_text(result);
        rx.wait(20000);
        EXPECT_TRUE(dir.read_bytes("rx/got.bin").empty());
    }
}

} // namespace
} // namespace kovra
