// The line list: write_string's line building, what a view is told, and
// the scroll and paint rules.

#include "monitor/key_translation.h"
#include "monitor/monitor_lines.h"
#include "monitor/monitor_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra {
namespace {

using Lines = std::vector<std::string>;

Lines capture(const std::string& bytes, bool translate)
{
    reset_monitor_state();
    translate_cr = translate ? 1 : 0;
    MonitorLines lines;
    for (unsigned char b : bytes)
        write_serkey(lines, b);
    return lines.lines();
}

TEST(LineBuilding, CarriageReturnEndsTheLineOnlyWhenTranslated)
{
    EXPECT_EQ(capture("ABC\rDEF", true), (Lines{"ABC{CR}", "DEF"}));
    EXPECT_EQ(capture("ABC\rDEF", false), (Lines{"ABC{CR}DEF"}));
    // A line feed is only a text.
    EXPECT_EQ(capture("AB\r\nCD", true), (Lines{"AB{CR}", "{LF}CD"}));
    // A CR at the very end leaves the next line begun and empty.
    EXPECT_EQ(capture("AB\r", true), (Lines{"AB{CR}", ""}));
    EXPECT_EQ(capture("\r\r", true), (Lines{"{CR}", "{CR}", ""}));
}

TEST(LineBuilding, HundredBytesMakeFortyFortyAndTwenty)
{
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += static_cast<char>('A' + i % 26);
    const Lines lines = capture(bytes, true);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], bytes.substr(0, 40));
    EXPECT_EQ(lines[1], bytes.substr(40, 40));
    EXPECT_EQ(lines[2], bytes.substr(80));
}

TEST(LineBuilding, ATextThatDoesNotFitBeginsTheNextLineWhole)
{
    // 38 characters, then {F1} (4) does not fit: it starts the next line.
    const std::string first(38, 'x');
    EXPECT_EQ(capture(first + "\x11", true), (Lines{first, "{F1}"}));
    // Exactly 40 fits.
    EXPECT_EQ(capture(std::string(36, 'x') + "\x11", true), (Lines{std::string(36, 'x') + "{F1}"}));
}

TEST(LineBuilding, AWrappedCarriageReturnStillEndsItsLine)
{
    // 37 characters and {CR} (4) do not fit: the {CR} begins a new line,
    // and that line ends with it; DEF goes on the line after.
    const std::string first(37, 'x');
    EXPECT_EQ(capture(first + "\rDEF", true), (Lines{first, "{CR}", "DEF"}));
    EXPECT_EQ(capture(first + "\rDEF", false), (Lines{first, "{CR}DEF"}));
    // With the terminal's Ctrl on, the wrapped {Ctrl {CR}} counts as well.
    EXPECT_EQ(capture(std::string(30, 'y') + "\x1c\r" + "Z", true),
              (Lines{std::string(30, 'y'), "{Ctrl {CR}}", "{Ctrl Z}"}));
}

TEST(LineBuilding, OnlyTextsHoldingCrEndALine)
{
    // 'C' then 'R' are two texts: neither holds the letters CR.
    EXPECT_EQ(capture("CR", true), (Lines{"CR"}));
    // {ScrollLck} and {PrtScr} spell "cr" in lower case only.
    reset_monitor_state();
    MonitorLines lines;
    write_winkey(lines, 145, false, false, false, false);
    write_winkey(lines, 44, false, false, false, false);
    write_winkey(lines, 12, false, false, false, false);
    EXPECT_EQ(lines.lines(), (Lines{"{ScrollLck}{PrtScr}{CLEAR}"}));
}

// Records what a view is told.
class Recorder : public LineListener {
public:
    void line_begun(std::size_t index) override
    {
        events.push_back("begin " + std::to_string(index));
    }
    void text_appended(std::size_t index, std::size_t column, std::string_view text) override
    {
        events.push_back("text " + std::to_string(index) + ":" + std::to_string(column) + " " +
                         std::string(text));
    }
    void lines_cleared() override { events.push_back("cleared"); }
    std::vector<std::string> events;
};

TEST(LineBuilding, TheViewIsToldEveryLineAndText)
{
    MonitorLines lines;
    Recorder r;
    lines.set_listener(&r);
    lines.write_string("AB", true);
    lines.write_string("{CR}", true);
    lines.write_string(std::string(39, 'x'), true);
    lines.write_string("yz", true);
    lines.clear();
    EXPECT_EQ(r.events, (std::vector<std::string>{"begin 1", "text 1:0 AB", "text 1:2 {CR}",
                                                  "begin 2", "text 2:0 " + std::string(39, 'x'),
                                                  "begin 3", "text 3:0 yz", "cleared"}));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.current_index(), 0u);
}

TEST(LineList, CountIndexAndForgetting)
{
    MonitorLines lines;
    for (int i = 0; i < 5; ++i)
        lines.write_string("L{CR}", true);
    EXPECT_EQ(lines.count(), 6u);
    EXPECT_EQ(lines.current_index(), 6u);
    lines.set_current_index(99);
    EXPECT_EQ(lines.current_index(), 6u);
    lines.set_current_index(0);
    EXPECT_EQ(lines.current_index(), 1u);
    // Writing goes on at the end, whatever line the view shows.
    lines.write_string("M", true);
    EXPECT_EQ(lines.current_index(), 6u);
    EXPECT_EQ(lines.last_line(), "M");
    lines.forget_before(6);
    EXPECT_EQ(lines.first_kept(), 6u);
    EXPECT_EQ(lines.count(), 6u);
    EXPECT_EQ(lines.line(2), "");
    EXPECT_EQ(lines.line(6), "M");
    EXPECT_EQ(lines.lines(), (Lines{"M"}));
    // The last line is never forgotten.
    lines.forget_before(100);
    EXPECT_EQ(lines.lines(), (Lines{"M"}));
    lines.assign({"a", "b"});
    EXPECT_EQ(lines.count(), 2u);
    EXPECT_EQ(lines.current_index(), 2u);
    EXPECT_EQ(lines.line(1), "a");
}

TEST(Scrolling, StepsPagesAndThumb)
{
    struct Case {
        const char* what;
        std::size_t (*move)(std::size_t, std::size_t);
        std::size_t index, count, want;
    } cases[] = {
        {"line up", scroll_line_up, 17, 40, 16},
        {"line up at 16", scroll_line_up, 16, 40, 16},
        {"line up, few lines", scroll_line_up, 5, 5, 5},
        {"line down", scroll_line_down, 16, 40, 17},
        {"line down at the end", scroll_line_down, 40, 40, 40},
        {"page up", scroll_page_up, 40, 40, 25},
        {"page up near the top", scroll_page_up, 20, 40, 16},
        {"page up at 16", scroll_page_up, 16, 40, 16},
        {"page up, few lines", scroll_page_up, 10, 10, 10},
        {"page down", scroll_page_down, 16, 40, 31},
        {"page down near the end", scroll_page_down, 30, 40, 40},
        {"page down at the end", scroll_page_down, 40, 40, 40},
        {"thumb", scroll_to_thumb, 1, 40, 16},
        {"thumb at the end", scroll_to_thumb, 25, 40, 40},
        {"thumb past the end", scroll_to_thumb, 30, 40, 40},
        {"thumb, few lines", scroll_to_thumb, 1, 10, 10},
        {"thumb of a line", scroll_thumb, 40, 40, 25},
        {"thumb of line 16", scroll_thumb, 16, 40, 1},
        {"thumb, few lines", scroll_thumb, 10, 10, 1},
        {"thumb, 16 lines", scroll_thumb, 16, 16, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.move(c.index, c.count), c.want) << c.what;
}

TEST(Scrolling, BarSetupAndPaintedLines)
{
    EXPECT_EQ(scroll_bar_setup(0, 0), (ScrollBarSetup{1, 1, 1, 1}));
    EXPECT_EQ(scroll_bar_setup(16, 16), (ScrollBarSetup{1, 1, 1, 1}));
    EXPECT_EQ(scroll_bar_setup(17, 17), (ScrollBarSetup{1, 17, 16, 2}));
    EXPECT_EQ(scroll_bar_setup(100, 100), (ScrollBarSetup{1, 100, 16, 85}));

    EXPECT_EQ(painted_lines(0, 0), (PaintedLines{0, 0}));
    EXPECT_EQ(painted_lines(3, 3), (PaintedLines{1, 3}));
    EXPECT_EQ(painted_lines(16, 16), (PaintedLines{1, 16}));
    EXPECT_EQ(painted_lines(17, 17), (PaintedLines{2, 17}));
    EXPECT_EQ(painted_lines(16, 17), (PaintedLines{1, 16}));
    EXPECT_EQ(painted_lines(50, 100), (PaintedLines{35, 50}));
}

} // namespace
} // namespace kovra
