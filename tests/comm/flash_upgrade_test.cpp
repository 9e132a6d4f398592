// The firmware upgrade without windows: the upgrade file's check, the
// settings the upgrade runs with, and the 1024-byte sender against a
// terminal written here (packets of SOH and 1024 data bytes, which a
// standard 1K receiver would not take), over the cable in memory.

#include "comm/flash_upgrade.h"
#include "comm/line_io.h"
#include "comm/transfer_results.h"
#include "comm/xmodem.h"
#include "comm_test_support.h"
#include "flash_terminal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kovra {
namespace {

using namespace test;
using namespace xmodem;

// Ten bytes: a head, four image bytes, and their CRC high byte first.
std::vector<std::uint8_t> ten_byte_file()
{
    std::vector<std::uint8_t> f = {0x00, 0x00, 0x27, 0x10, 'A', 'B', 'C', 'D'};
    const std::uint16_t crc = crc_update(f.data() + 4, 4, 0);
    f.push_back(static_cast<std::uint8_t>(crc >> 8));
    f.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return f;
}

std::vector<std::uint8_t> changed(std::vector<std::uint8_t> f, std::size_t at)
{
    f[at] ^= 0x5A;
    return f;
}

TEST(FlashFile, TheCrcOfTheImageDecides)
{
    TempDir dir;
    const auto ten = ten_byte_file();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int want;
    };
    std::vector<Case> cases = {
        {"the ten-byte file", ten, 1},
        {"empty", {}, 0},
        {"five bytes", {1, 2, 3, 4, 5}, 0},
        // The CRC of no byte is 0: the check as such would pass it.
        {"six bytes, no image, CRC 0", {9, 9, 9, 9, 0, 0}, 0},
        {"six bytes, no image, CRC 1", {9, 9, 9, 9, 0, 1}, 0},
        {"seven bytes", upgrade_file_bytes(1), 1},
        {"CRC low byte changed", changed(ten, 9), 0},
        {"CRC high byte changed", changed(ten, 8), 0},
        // Across the 4096-byte pieces of the read: the CRC split over two
        // pieces, or alone in the last one.
        {"4097 bytes", upgrade_file_bytes(4091), 1},
        {"4098 bytes", upgrade_file_bytes(4092), 1},
        {"4099 bytes", upgrade_file_bytes(4093), 1},
        {"8192 bytes", upgrade_file_bytes(8186), 1},
        {"a long file", upgrade_file_bytes(300000, 7), 1},
        {"a long file with one bit off", changed(upgrade_file_bytes(300000, 7), 150000), 0},
    };
    for (std::size_t i = 0; i < 4; ++i)
        cases.push_back({"head byte changed", changed(ten, i), 1});
    for (std::size_t i = 4; i < 8; ++i)
        cases.push_back({"image byte changed", changed(ten, i), 0});
    for (const Case& c : cases) {
        dir.write("f.upg", c.bytes);
        EXPECT_EQ(isflash_file(dir.file("f.upg")), c.want) << c.what;
        EXPECT_EQ(isflash_bytes(c.bytes.data(), c.bytes.size()), c.want) << c.what;
    }
}

TEST(FlashFile, WhatCannotBeReadIsInvalid)
{
    TempDir dir;
    EXPECT_EQ(isflash_file(dir.file("missing.upg")), 0);
    ::mkdir(dir.file("folder.upg").c_str(), 0755);
    EXPECT_EQ(isflash_file(dir.file("folder.upg")), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo.upg").c_str(), 0600), 0);
    EXPECT_EQ(isflash_file(dir.file("fifo.upg")), 0) << "refused at once, not waited on";
}

TEST(FlashFile, BlocksOf1024RoundedUp)
{
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        {0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {2048, 2}, {2049, 3}, {196612, 193}};
    for (const auto& [size, blocks] : cases)
        EXPECT_EQ(flash_block_count(size), blocks) << size;
}

TEST(FlashSettings, ForcedWhileHeldAndTheUsersBackAfter)
{
    reset_comm_state();
    const COMM_SETUP user{3, 2400, 7, 2, 2, 0, 2, 17, 1, 1, 1, "ATZ"};
    comm_setup = user;
    {
        FlashLineSettings forced;
        EXPECT_EQ(backup_comm_setup, user);
        COMM_SETUP want = user;
        want.baudrate = 38400;
        want.databits = 8;
        want.stopbits = 1;
        want.parity = 0;
        want.protocol = 1;
        want.flow_control = 0;
        want.interface_mode = 0;
        EXPECT_EQ(comm_setup, want) << "port, retries, file mode, dialling and init kept";
        forced.restore();
        EXPECT_EQ(comm_setup, user);
        comm_setup.baudrate = 1200; // a second restore changes nothing
        forced.restore();
        EXPECT_EQ(comm_setup.baudrate, 1200u);
        comm_setup = user;
    }
    EXPECT_EQ(comm_setup, user);
    {
        FlashLineSettings forced;
        EXPECT_EQ(comm_setup.baudrate, 38400u);
    }
    EXPECT_EQ(comm_setup, user) << "the end of its life restores too";
    reset_comm_state();
}

class FlashSend : public CommTest {
protected:
    // xmodem_send_flash on end 0, the terminal on end 1.
    int send(const std::vector<std::uint8_t>& file)
    {
        dir.write("f.upg", file);
        int result = 99;
        run_both([&](SerialDevice& p) { result = xmodem_send_flash(view, p, dir.file("f.upg")); },
                 [&](SerialDevice& p) {
                     Peer peer(p);
                     terminal.run(peer);
                 });
        return result;
    }
    // Every byte the sender put on the line, counted there.
    std::uint64_t line_total() const { return line->written_by(0).size(); }

    RecordingView view;
    FlashTerminal terminal;
};

TEST_F(FlashSend, EveryPacketIs1029BytesHeadedSohAndTheLastIsPadded)
{
    const auto file = upgrade_file_bytes(2500 - 6);
    ASSERT_EQ(file.size(), 2500u);
    EXPECT_EQ(send(file), transfer_completed);
    ASSERT_EQ(terminal.packets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& p = terminal.packets[i];
        ASSERT_EQ(p.bytes.size(), 1029u) << i;
        EXPECT_EQ(p.bytes[0], SOH) << "SOH, not STX, heads the long blocks";
        EXPECT_EQ(p.bytes[1], i + 1);
        EXPECT_EQ(p.bytes[2], 255 - (i + 1));
        EXPECT_TRUE(p.good) << i;
    }
    ASSERT_EQ(terminal.image.size(), 3072u);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), terminal.image.begin()))
        << "the whole file, head and CRC included";
    EXPECT_TRUE(std::all_of(terminal.image.begin() + 2500, terminal.image.end(),
                            [](std::uint8_t b) { return b == 0x00; }))
        << "the last block is filled with 0x00 to 1024";
    EXPECT_EQ(terminal.eots, 1);
    EXPECT_EQ(terminal.cans, 0);
    EXPECT_EQ(line_total(), 3u * 1029u + 1u);
    EXPECT_EQ(terminal.bytes_seen, line_total());
    EXPECT_EQ(view.last(label_blocks_sent), "3");
    EXPECT_EQ(view.last(label_bytes_sent), "3072");
    EXPECT_TRUE(view.showed(label_bytes_sent, "1024"));
    EXPECT_TRUE(view.showed(label_bytes_sent, "2048"));
    EXPECT_EQ(view.last(label_errors), "0");
}

TEST_F(FlashSend, AnExactMultipleOf1024SendsNoBlockOfPadding)
{
    const auto file = upgrade_file_bytes(2048 - 6);
    EXPECT_EQ(send(file), transfer_completed);
    ASSERT_EQ(terminal.packets.size(), 2u);
    EXPECT_EQ(terminal.image, file);
    EXPECT_EQ(line_total(), 2u * 1029u + 1u);
}

TEST_F(FlashSend, BlockNumbersGoRoundAt256)
{
    const auto file = upgrade_file_bytes(257 * 1024 - 6, 3);
    EXPECT_EQ(send(file), transfer_completed);
    ASSERT_EQ(terminal.packets.size(), 257u);
    EXPECT_EQ(terminal.packets[255].bytes[1], 0);
    EXPECT_EQ(terminal.packets[255].bytes[2], 255);
    EXPECT_EQ(terminal.packets[256].bytes[1], 1);
    EXPECT_TRUE(std::all_of(terminal.packets.begin(), terminal.packets.end(),
                            [](const FlashTerminal::Packet& p) { return p.good; }));
    EXPECT_EQ(terminal.image, file);
    EXPECT_EQ(view.last(label_bytes_sent), std::to_string(257 * 1024));
}

TEST_F(FlashSend, ANakAsksForTheSumAnd1028BytePackets)
{
    terminal.crc_mode = false;
    const auto file = upgrade_file_bytes(1500);
    EXPECT_EQ(send(file), transfer_completed);
    ASSERT_EQ(terminal.packets.size(), 2u);
    EXPECT_EQ(terminal.packets[0].bytes.size(), 1028u);
    EXPECT_TRUE(terminal.packets[0].good && terminal.packets[1].good);
    EXPECT_EQ(line_total(), 2u * 1028u + 1u);
    EXPECT_EQ(terminal.bytes_seen, line_total());
}

TEST_F(FlashSend, ANakedBlockGoesAgainTheLastOneToo)
{
    // Packets 1 and 2 are the second block and its copy; 4 and 5 the last.
    terminal.answer = [](std::size_t index, const FlashTerminal::Packet&) {
        return index == 1 || index == 3 ? NAK : ACK;
    };
    const auto file = upgrade_file_bytes(3000);
    EXPECT_EQ(send(file), transfer_completed);
    ASSERT_EQ(terminal.packets.size(), 5u);
    EXPECT_EQ(terminal.packets[1].bytes, terminal.packets[2].bytes);
    EXPECT_EQ(terminal.packets[3].bytes, terminal.packets[4].bytes);
    EXPECT_EQ(terminal.packets[4].bytes[1], 3);
    EXPECT_EQ(std::vector<std::uint8_t>(terminal.image.begin(), terminal.image.begin() + 3006),
              file);
    EXPECT_EQ(view.last(label_errors), "2");
    EXPECT_EQ(line_total(), 5u * 1029u + 1u);
    EXPECT_EQ(terminal.bytes_seen, line_total());
}

TEST_F(FlashSend, ABlockNakedPastTheRetriesEndsWithCan)
{
    comm_setup.xmodem_retries = 3;
    terminal.answer = [](std::size_t, const FlashTerminal::Packet&) { return NAK; };
    EXPECT_EQ(send(upgrade_file_bytes(3000)), transfer_retries_exceeded);
    ASSERT_EQ(terminal.packets.size(), 4u) << "sent once and resent three times";
    for (const auto& p : terminal.packets)
        EXPECT_EQ(p.bytes[1], 1);
    EXPECT_GE(terminal.cans, 2);
    EXPECT_EQ(terminal.eots, 0);
    EXPECT_EQ(view.last(label_errors), "4");
}

TEST_F(FlashSend, ASilentTerminalCostsRetriesToo)
{
    comm_setup.xmodem_retries = 1;
    terminal.answer = [](std::size_t, const FlashTerminal::Packet&) { return -1; };
    EXPECT_EQ(send(upgrade_file_bytes(100)), transfer_retries_exceeded);
    EXPECT_EQ(terminal.packets.size(), 2u);
    EXPECT_GE(terminal.cans, 2);
}

TEST_F(FlashSend, ACancelDuringTheDataIsTakenAsTheCheckGoes)
{
    // Pressed while the first packet's header and data are written: the
    // packet still goes out whole, its answer is awaited, then the cancel.
    bool pressed = false;
    view.cancel_when = [this, &pressed](RecordingView&) {
        if (pressed || line->written_by(0).size() < 3)
            return false;
        return pressed = true;
    };
    EXPECT_EQ(send(upgrade_file_bytes(5000)), transfer_user_abort);
    ASSERT_EQ(terminal.packets.size(), 1u);
    EXPECT_EQ(terminal.packets[0].bytes.size(), 1029u);
    EXPECT_TRUE(terminal.packets[0].good);
    EXPECT_GE(terminal.cans, 2);
    EXPECT_EQ(terminal.eots, 0);
}

TEST_F(FlashSend, ACancelWhileTheAnswerIsAwaited)
{
    terminal.answer = [](std::size_t, const FlashTerminal::Packet&) { return -1; };
    // One press, as a click gives one.
    bool pressed = false;
    view.cancel_when = [this, &pressed](RecordingView&) {
        if (pressed || line->now() <= 2000)
            return false;
        return pressed = true;
    };
    EXPECT_EQ(send(upgrade_file_bytes(5000)), transfer_user_abort);
    ASSERT_EQ(terminal.packets.size(), 1u);
    EXPECT_GE(terminal.cans, 2);
    EXPECT_EQ(terminal.eots, 0);
    EXPECT_LT(line->now(), 2000u + cancel_answer_ms + cancel_quiet_limit_ms + 2 * cancel_pause_ms +
                               terminal.patience_ms)
        << "the wait ended at the press, not at the answer's limit and a resend";
}

TEST_F(FlashSend, NoStartCharacterIsATimeoutWithNothingSent)
{
    dir.write("f.upg", upgrade_file_bytes(100));
    int result = 0;
    run_alone(0, [&](SerialDevice& p) { result = xmodem_send_flash(view, p, dir.file("f.upg")); });
    EXPECT_EQ(result, transfer_timeout);
    EXPECT_TRUE(line->written_by(0).empty());
}

// Files the upgrade refuses, and what each was.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> refused_files()
{
    auto bad_crc = upgrade_file_bytes(3000);
    bad_crc.back() ^= 1;
    auto bad_image = upgrade_file_bytes(3000);
    bad_image[2000] ^= 0x80;
    return {{"bad CRC", bad_crc},
            {"changed image", bad_image},
            {"too short", {1, 2, 3, 4, 5}},
            {"empty image", {'K', 'V', 1, 0x17, 0, 0}},
            {"empty file", {}}};
}

TEST_F(FlashSend, ARefusedFileSendsNotOneByte)
{
    for (const auto& [what, bytes] : refused_files()) {
        fresh_line();
        dir.write("bad.upg", bytes);
        prompts.answer(Answer::Ok);
        int result = 0;
        // The terminal has asked already: a sender that took the file would
        // start at once.
        line->deliver_at(0, 0, {'C'});
        run_alone(
            0, [&](SerialDevice& p) { result = xmodem_send_flash(view, p, dir.file("bad.upg")); });
        EXPECT_EQ(result, transfer_file_error) << what;
        EXPECT_TRUE(line->written_by(0).empty()) << what;
        ASSERT_FALSE(prompts.boxes().empty()) << what;
        EXPECT_EQ(prompts.boxes().back().text, "Invalid Upgrade File");
        EXPECT_EQ(prompts.boxes().back().caption, "Kovra Programmer");
        EXPECT_EQ(prompts.boxes().back().icon, Icon::Stop);
    }
}

class FlashUpgrade : public CommTest {
protected:
    FlashUpgrade()
    {
        comm_hooks.make_device = [this] { return line->device(0); };
    }
    void with_terminal(const std::function<void()>& driver)
    {
        auto d1 = line->device(1);
        ASSERT_TRUE(d1->open("m"));
        line->set_participants(2);
        std::thread t0([&] {
            driver();
            line->leave();
        });
        std::thread t1([&] {
            Peer p(*d1);
            terminal.run(p);
            line->leave();
        });
        t0.join();
        t1.join();
        line->set_participants(1);
    }
    RecordingView view;
    FlashTerminal terminal;
};

TEST_F(FlashUpgrade, OpensThePortWithTheForcedSettingsAndShowsTheOutcome)
{
    comm_setup.flow_control = 2;
    comm_setup.baudrate = 9600;
    FlashLineSettings forced;
    const auto file = upgrade_file_bytes(1200);
    dir.write("f.upg", file);
    int result = 99;
    with_terminal([&] { result = upgrade_flash(view, dir.file("f.upg")); });
    EXPECT_EQ(result, transfer_completed);
    EXPECT_EQ(view.last(label_status), "Completed");
    EXPECT_EQ(view.actions.back(), "Send");
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_EQ(line->settings(0).baud_rate, 38400u);
    EXPECT_FALSE(line->settings(0).rts_cts);
    EXPECT_FALSE(line->settings(0).obey_xon_xoff);
    EXPECT_FALSE(line->is_open(0)) << "closed after the transfer";
    EXPECT_EQ(terminal.image.size(), 2048u);
}

TEST_F(FlashUpgrade, ARefusedFileIsRefusedBeforeThePortOpens)
{
    FlashLineSettings forced;
    for (const auto& [what, bytes] : refused_files()) {
        fresh_line();
        comm_hooks.make_device = [this] { return line->device(0); };
        dir.write("bad.upg", bytes);
        prompts.answer(Answer::Ok);
        line->deliver_at(0, 0, {'C'});
        EXPECT_EQ(upgrade_flash(view, dir.file("bad.upg")), transfer_file_error) << what;
        EXPECT_EQ(view.last(label_status), "Flash Error") << what;
        EXPECT_TRUE(line->written_by(0).empty()) << what;
        EXPECT_TRUE(line->settings(0) == LineSettings{}) << what << ": the port was configured";
    }
    prompts.answer(Answer::Ok);
    EXPECT_EQ(upgrade_flash(view, dir.file("missing.upg")), transfer_file_error);
    EXPECT_TRUE(line->written_by(0).empty());
}

TEST_F(FlashUpgrade, APortThatCannotBeOpenedSetsNoStatus)
{
    FlashLineSettings forced;
    dir.write("f.upg", upgrade_file_bytes(100));
    line->refuse_open(true);
    prompts.answer(Answer::Ok);
    EXPECT_EQ(upgrade_flash(view, dir.file("f.upg")), transfer_error);
    EXPECT_EQ(prompts.boxes().back().text, "Error Opening Com Port.");
    EXPECT_EQ(view.last(label_status), "");
    EXPECT_TRUE(line->written_by(0).empty());
}

} // namespace
} // namespace kovra
