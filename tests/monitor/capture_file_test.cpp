// Capture files: the reading rule (40-character cut, carriage returns,
// a line feed right after a full line), load that gives lines only after
// the whole file was read, and save then load giving the same lines.

#include "monitor/capture_file.h"
#include "monitor/key_translation.h"
#include "monitor/monitor_lines.h"
#include "monitor/monitor_settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace kovra {
namespace {

using Lines = std::vector<std::string>;

TEST(CaptureReading, TheReadingRule)
{
    const std::string s40(40, 'a'), s5(5, 'b');
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"empty file", "", {}},
        {"one line", "ABC\n", {"ABC"}},
        {"last line without a line feed", "ABC\nDEF", {"ABC", "DEF"}},
        {"empty lines", "\n\nA\n", {"", "", "A"}},
        {"carriage returns skipped", "A\rB\r\nC\r", {"AB", "C"}},
        {"a lone carriage return is a line", "\r\n", {""}},
        {"a line of 45 is 40 and 5", s40 + s5 + "\n", {s40, s5}},
        {"a line feed right after 40 belongs to it", s40 + "\nX\n", {s40, "X"}},
        {"CR LF after 40 as well", s40 + "\r\nX\r\n", {s40, "X"}},
        {"two line feeds after 40: an empty line", s40 + "\n\n", {s40, ""}},
        {"40 at the end of the file", s40, {s40}},
        {"80 without line feeds", s40 + s40, {s40, s40}},
        {"zero bytes are characters", std::string("A\0B\n", 4), {std::string("A\0B", 3)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(capture_lines(c.bytes), c.lines) << c.what;
}

TEST(CaptureReading, ReadMonLineFromAFile)
{
    test::TempDir dir;
    dir.write("a.cap", std::string(45, 'z') + "\r\nEND");
    std::FILE* f = std::fopen(dir.file("a.cap").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string line = "old";
    EXPECT_EQ(read_mon_line(f, line), 1);
    EXPECT_EQ(line, std::string(40, 'z'));
    EXPECT_EQ(read_mon_line(f, line), 1);
    EXPECT_EQ(line, "zzzzz");
    EXPECT_EQ(read_mon_line(f, line), 1);
    EXPECT_EQ(line, "END");
    EXPECT_EQ(read_mon_line(f, line), 0);
    EXPECT_EQ(line, "");
    std::fclose(f);
}

TEST(CaptureFiles, SaveThenLoadGivesTheSameLines)
{
    test::TempDir dir;
    // A capture with lines of exactly 40, a short last one, an empty one.
    reset_monitor_state();
    MonitorLines captured;
    std::string bytes;
    for (int i = 0; i < 120; ++i)
        bytes += static_cast<char>('!' + i % 90);
    bytes += "tail\r\x01\x96";
    for (unsigned char b : bytes)
        write_serkey(captured, b);
    write_serkey(captured, '\r');
    const Lines lines = captured.lines();
    ASSERT_EQ(lines[0].size(), 40u);
    ASSERT_EQ(lines.back(), "");

    ASSERT_TRUE(save_capture_file(dir.file("c.cap"), lines));
    EXPECT_EQ(dir.read("c.cap"), capture_bytes(lines));
    Lines loaded;
    ASSERT_EQ(load_capture_file(dir.file("c.cap"), loaded), CaptureLoad::loaded);
    EXPECT_EQ(loaded, lines);
}

TEST(CaptureFiles, EveryLineEndsWithOneLineFeed)
{
    EXPECT_EQ(capture_bytes({"A", "", std::string(40, 'b')}),
              "A\n\n" + std::string(40, 'b') + "\n");
    EXPECT_EQ(capture_bytes({}), "");
}

TEST(CaptureFiles, AFailedLoadLeavesTheLinesAsTheyWere)
{
    test::TempDir dir;
    Lines lines{"kept"};
    EXPECT_EQ(load_capture_file(dir.file("missing.cap"), lines), CaptureLoad::cannot_open);
    EXPECT_EQ(load_capture_file(dir.path(), lines), CaptureLoad::cannot_open);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(load_capture_file(dir.file("fifo"), lines), CaptureLoad::cannot_open);
    EXPECT_EQ(lines, Lines{"kept"});
    dir.write("ok.cap", "new\n");
    EXPECT_EQ(load_capture_file(dir.file("ok.cap"), lines), CaptureLoad::loaded);
    EXPECT_EQ(lines, Lines{"new"});
}

TEST(CaptureFiles, AFailedSaveLeavesWhatWasThere)
{
    test::TempDir dir;
    EXPECT_FALSE(save_capture_file(dir.file("no/such/folder/x.cap"), {"a"}));
    // A folder in the way is not replaced.
    ::mkdir(dir.file("taken").c_str(), 0700);
    dir.write("taken/inside", "x");
    EXPECT_FALSE(save_capture_file(dir.file("taken"), {"a"}));
    EXPECT_EQ(dir.read("taken/inside"), "x");
    dir.write("old.cap", "old\n");
    EXPECT_TRUE(save_capture_file(dir.file("old.cap"), {"new"}));
    EXPECT_EQ(dir.read("old.cap"), "new\n");
}

TEST(CaptureFiles, NamesAndFolders)
{
    EXPECT_EQ(capture_path_with_extension("/home/u/day"), "/home/u/day.cap");
    EXPECT_EQ(capture_path_with_extension("/home/u/day.txt"), "/home/u/day.txt");
    EXPECT_EQ(capture_path_with_extension("/home/u/my.data/day"), "/home/u/my.data/day.cap");
    EXPECT_EQ(capture_path_with_extension("day."), "day.");
    EXPECT_EQ(capture_folder_of("/home/u/day.cap"), "/home/u");
    EXPECT_EQ(capture_folder_of("/day.cap"), "/");
    EXPECT_EQ(capture_folder_of("day.cap"), "");
}

} // namespace
} // namespace kovra
