// The receive log on its own: the time of day, the notes, the heading and
// the columns of a line, and LOG.TXT as a file: created with its heading,
// continued at its end, held against a second auto receive, a line written
// whole or not at all, and a log that cannot be kept told once.

#include "comm/receive_log.h"
#include "comm/transfer_results.h"
#include "comm_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {
namespace {

using namespace test;

TEST(ReceiveLogTexts, TimeOfDay)
{
    struct Case {
        int hour, minute;
        const char* shown;
    };
    const Case cases[] = {
        {0, 5, "12:05 am"},   {0, 0, "12:00 am"},   {1, 0, "01:00 am"},   {7, 5, "07:05 am"},
        {11, 59, "11:59 am"}, {12, 0, "12:00 pm"},  {12, 40, "12:40 pm"}, {13, 7, "01:07 pm"},
        {19, 5, "07:05 pm"},  {23, 59, "11:59 pm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(log_time_text(c.hour, c.minute), c.shown) << c.hour << ":" << c.minute;
    EXPECT_EQ(log_date_text(2026, 3, 9), "03-09-2026");
}

TEST(ReceiveLogTexts, NotesByResult)
{
    const std::pair<int, const char*> cases[] = {
        {transfer_completed, "OK"},
        {transfer_error, "TRANSMISSION ERROR"},
        {transfer_no_carrier, "LOSS OF CARRIER"},
        {transfer_modem_error, "MODEM INIT ERROR"},
        {transfer_dial_canceled, "DIAL CANCELED"},
        {transfer_file_error, "FILE ERROR"},
        {transfer_retries_exceeded, "RETRY COUNT EXCEEDED"},
        {transfer_timeout, "TIMEOUT"},
    };
    for (const auto& [result, note] : cases)
        EXPECT_EQ(log_note_text(result), note) << result;
}

TEST(ReceiveLogTexts, TheHeadingIsThreeTextsEndedByALineFeedAlone)
{
    EXPECT_EQ(
        log_heading(),
        "                             AUTO RECEIVE LOGFILE\n"
        "\n"
        "DATE       CONNECT  DISCONNECT BAUD  PROTOCOL FLOW CONT FILENAME     SIZE   NOTES\n"
        "---------- -------- ---------- ----- -------- --------- ------------ ------ -----\n");
    EXPECT_EQ(log_heading().find('\r'), std::string::npos);
}

class ReceiveLog : public CommTest {
protected:
    // A clock that is the line's, with a local time of the test's choice.
    class TimeClock : public Clock {
    public:
        explicit TimeClock(Clock& inner) : inner_(inner) {}
        std::uint32_t tick_count() override { return inner_.tick_count(); }
        void delay(std::uint32_t ms) override { inner_.delay(ms); }
        LocalTime local_time() override { return time; }
        LocalTime time{2026, 12, 31, 13, 7, 0};

    private:
        Clock& inner_;
    };

    ReceiveLog() { set_clock(&clock); }

    // One reception as the drivers and receivers log it.
    void reception(const std::string& name, LocalTime from, LocalTime to, std::uint64_t size,
                   int result)
    {
        reception_on(view, name, from, to, size, result);
    }
    void reception_on(TransferView& shown, const std::string& name, LocalTime from, LocalTime to,
                      std::uint64_t size, int result)
    {
        fill_log_record(name);
        clock.time = from;
        get_autoreceive_start();
        clock.time = to;
        get_autoreceive_stop();
        set_log_size(log_size_text(size));
        note_log_result(result);
        append_log_line(shown);
    }
    std::vector<std::string> lines(const std::string& file) const
    {
        std::vector<std::string> out;
        const std::string text = dir.read(file);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            out.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return out;
    }

    TimeClock clock{line->clock()};
    HeadlessTransferView view;
};

TEST_F(ReceiveLog, EveryColumnStartsUnderItsHeading)
{
    comm_setup.baudrate = 9600;
    comm_setup.protocol = 1;
    comm_setup.flow_control = 2;
    open_receive_log(view, dir.file("ORDERS.007"));
    reception("ORDERS.007", {2026, 12, 31, 0, 5, 0}, {2026, 12, 31, 13, 7, 0}, 1536,
              transfer_completed);
    close_receive_log();

    const auto l = lines("LOG.TXT");
    ASSERT_EQ(l.size(), 5u);
    const std::string& heading = l[2];
    const std::string& line = l[4];
    EXPECT_EQ(line,
              "12-31-2026 12:05 am 01:07 pm   9600  XMODEM   RTC/CTS   ORDERS.007   1536   OK");
    struct Column {
        const char* heading;
        std::size_t at;
        const char* value;
    };
    const Column columns[] = {
        {"DATE", 0, "12-31-2026 "},
        {"CONNECT", 11, "12:05 am "},
        {"DISCONNECT", 20, "01:07 pm   "},
        {"BAUD", 31, "9600  "},
        {"PROTOCOL", 37, "XMODEM   "},
        {"FLOW CONT", 46, "RTC/CTS   "},
        {"FILENAME", 56, "ORDERS.007   "},
        {"SIZE", 69, "1536   "},
        {"NOTES", 76, "OK"},
    };
    for (const Column& c : columns) {
        EXPECT_EQ(heading.find(c.heading), c.at) << c.heading;
        EXPECT_EQ(line.substr(c.at, std::string(c.value).size()), c.value) << c.heading;
    }
    ASSERT_EQ(view.log_lines().size(), 1u);
    EXPECT_EQ(view.log_lines()[0], line);
    EXPECT_TRUE(view.log_problems().empty());
}

TEST_F(ReceiveLog, TheColumnsTheSettingsGive)
{
    struct Case {
        std::uint32_t baud, protocol, flow;
        const char* columns; // baud, protocol, flow control
    };
    const Case cases[] = {
        {9600, 1, 2, "9600  XMODEM   RTC/CTS  "},
        {300, 0, 1, "300   NONE     XON/XOFF "},
        {57600, 1, 0, "57600 XMODEM   NONE     "},
        // As the line is run: a protocol other than XMODEM is the plain
        // transfer, a flow control outside the list none; a rate of six
        // digits is kept whole.
        {115200, 7, 9, "115200 NONE     NONE     "},
    };
    for (const Case& c : cases) {
        comm_setup.baudrate = c.baud;
        comm_setup.protocol = c.protocol;
        comm_setup.flow_control = c.flow;
        fill_log_record("A.DAT");
        EXPECT_EQ(logrec.baudrate + ' ' + logrec.protocol + ' ' + logrec.flow_control, c.columns);
    }
}

TEST_F(ReceiveLog, LongNamesAndCountsAreKeptWhole)
{
    EXPECT_EQ(log_size_text(0), "0     ");
    EXPECT_EQ(log_size_text(999999), "999999");
    EXPECT_EQ(log_size_text(1234567), "1234567");
    open_receive_log(view, dir.file("X"));
    reception("STOCKTAKING.1000", clock.time, clock.time, 12345678, transfer_completed);
    close_receive_log();
    const auto l = lines("LOG.TXT");
    ASSERT_EQ(l.size(), 5u);
    EXPECT_NE(l[4].find(" STOCKTAKING.1000 12345678 OK"), std::string::npos) << l[4];
}

TEST_F(ReceiveLog, AnExistingLogIsContinuedAtItsEnd)
{
    open_receive_log(view, dir.file("A.DAT"));
    reception("A.DAT", clock.time, clock.time, 128, transfer_completed);
    close_receive_log();
    open_receive_log(view, dir.file("A.DAT"));
    reception("A.DAT", clock.time, clock.time, 0, transfer_timeout);
    close_receive_log();
    const auto l = lines("LOG.TXT");
    ASSERT_EQ(l.size(), 6u) << "one heading, two lines";
    EXPECT_EQ(l.back().substr(76), "TIMEOUT");

    // A log that does not end with a line feed (cut off, edited) goes on
    // on a line of its own; an empty one gets the heading.
    dir.write("LOG.TXT", dir.read("LOG.TXT") + "half a line");
    open_receive_log(view, dir.file("A.DAT"));
    reception("A.DAT", clock.time, clock.time, 5, transfer_completed);
    close_receive_log();
    const auto m = lines("LOG.TXT");
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(m[6], "half a line");
    EXPECT_EQ(m[7].substr(76), "OK");
    ::mkdir(dir.file("new").c_str(), 0755);
    dir.write("new/LOG.TXT", std::string());
    open_receive_log(view, dir.file("new/B.DAT"));
    close_receive_log();
    EXPECT_EQ(dir.read("new/LOG.TXT"), log_heading());
}

TEST_F(ReceiveLog, AReceptionEndedBeforeItsReceiverTookTheColumns)
{
    // The call was lost while it was answered: the receiver never ran, and
    // the columns of the reception before are not this one's.
    open_receive_log(view, dir.file("N.001"));
    reception("N.001", {2026, 5, 4, 9, 30, 0}, {2026, 5, 4, 9, 41, 0}, 640, transfer_completed);
    fill_log_record("N.002");
    clock.time = {2026, 5, 5, 0, 15, 0};
    note_log_result(transfer_no_carrier);
    append_log_line(view);
    close_receive_log();
    ASSERT_EQ(view.log_lines().size(), 2u);
    EXPECT_EQ(view.log_lines()[1],
              "05-05-2026 12:15 am 12:15 am   9600  XMODEM   RTC/CTS   N.002        0      "
              "LOSS OF CARRIER");
}

TEST_F(ReceiveLog, ALogHeldByAnotherAutoReceiveIsToldOnceAndTriedAgain)
{
    // Another auto receive in the same folder holds LOG.TXT.
    const int holder = ::open(dir.file("LOG.TXT").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    open_receive_log(view, dir.file("B.DAT"));
    reception("B.DAT", clock.time, clock.time, 10, transfer_completed);
    reception("B.DAT", clock.time, clock.time, 20, transfer_completed);
    EXPECT_EQ(dir.read("LOG.TXT"), "");
    ::close(holder);
    // Let go: the next line is written, under a heading.
    reception("B.DAT", clock.time, clock.time, 30, transfer_completed);
    close_receive_log();
    ASSERT_EQ(view.log_problems().size(), 1u);
    EXPECT_EQ(view.log_problems()[0],
              "The receive log " + dir.file("LOG.TXT") +
                  " could not be opened (another auto receive keeps it open); the files are "
                  "received all the same.");
    EXPECT_EQ(view.log_lines().size(), 3u) << "every reception is still shown";
    const auto l = lines("LOG.TXT");
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[4].substr(69), "30     OK");
}

TEST_F(ReceiveLog, ALogThatCannotBeOpenedIsToldOnce)
{
    // A folder where the log should be: nothing can make it a file.
    ::mkdir(dir.file("LOG.TXT").c_str(), 0755);
    HeadlessTransferView first;
    open_receive_log(first, dir.file("A.DAT"));
    for (int i = 0; i < 3; ++i)
        reception_on(first, "A.DAT", clock.time, clock.time, 1, transfer_completed);
    close_receive_log();
    ASSERT_EQ(first.log_problems().size(), 1u);
    EXPECT_NE(first.log_problems()[0].find("could not be opened"), std::string::npos);
    EXPECT_EQ(first.log_lines().size(), 3u);
    // The next auto receive tells it again, once.
    HeadlessTransferView second;
    open_receive_log(second, dir.file("A.DAT"));
    reception_on(second, "A.DAT", clock.time, clock.time, 1, transfer_completed);
    close_receive_log();
    EXPECT_EQ(second.log_problems().size(), 1u);
}

TEST_F(ReceiveLog, ALineIsWrittenWholeOrNotAtAll)
{
    open_receive_log(view, dir.file("A.DAT"));
    reception("A.DAT", clock.time, clock.time, 1, transfer_completed);
    const std::size_t before = dir.read("LOG.TXT").size();
    // A disk that takes only part of the next line.
    struct sigaction ignore {
    }, kept{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &kept), 0);
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    rlimit small = was;
    small.rlim_cur = before + 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    reception("A.DAT", clock.time, clock.time, 2, transfer_timeout);
    reception("A.DAT", clock.time, clock.time, 3, transfer_timeout);
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::sigaction(SIGXFSZ, &kept, nullptr);
    EXPECT_EQ(dir.read("LOG.TXT").size(), before) << "no part of a line is left";
    // Room again: the log goes on.
    reception("A.DAT", clock.time, clock.time, 4, transfer_completed);
    close_receive_log();
    const auto l = lines("LOG.TXT");
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[4].substr(69), "1      OK");
    EXPECT_EQ(l[5].substr(69), "4      OK");
    ASSERT_EQ(view.log_problems().size(), 1u);
    EXPECT_NE(view.log_problems()[0].find("could not be written (File too large)"),
              std::string::npos)
        << view.log_problems()[0];
    EXPECT_EQ(view.log_lines().size(), 4u);
}

} // namespace
} // namespace kovra
