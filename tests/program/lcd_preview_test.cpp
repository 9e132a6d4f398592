// The terminal screen preview: the four lines drawn for a field as edited,
// with the fields of its screen from the model, and the mask and pattern
// that stamp commands give.

#include "program/lcd_preview.h"
#include "program/program_model.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra {
namespace {

const std::string E(1, '\x7f'); // an empty cell

std::string cells(int n)
{
    return std::string(static_cast<std::size_t>(n), '\x7f');
}

const std::string empty_line = cells(20);

// A program of its own, so the one of the process is not touched.
class Preview : public ::testing::Test {
protected:
    PROGRAM_STATE prog;

    FIELD_DEFINITION& add(int row, int start_col, int end_row, int end_col,
                          const std::string& prompt, const std::string& pattern = "",
                          bool new_screen = false, std::uint8_t type = INPUT_DATA)
    {
        FIELD_DEFINITION* f = prog.fields.append();
        init_field(*f);
        f->start_row = static_cast<std::uint8_t>(row);
        f->start_col = static_cast<std::uint8_t>(start_col);
        f->end_row = static_cast<std::uint8_t>(end_row);
        f->end_col = static_cast<std::uint8_t>(end_col);
        f->prompt_string_handle = prompt;
        f->display_pattern_handle = pattern;
        f->input_type = type;
        if (new_screen)
            f->bit_values1 |= BV1_NEW_SCREEN;
        else
            f->bit_values1 &= static_cast<std::uint8_t>(~BV1_NEW_SCREEN);
        return *f;
    }

    // The editor's values for a field, as its boxes would hold them.
    static LCD_EDITED_FIELD edited(const FIELD_DEFINITION& f)
    {
        LCD_EDITED_FIELD e;
        e.prompt = f.prompt_string_handle;
        e.pattern = f.display_pattern_handle;
        e.start_row = f.start_row;
        e.start_col = f.start_col;
        e.end_row = f.end_row;
        e.end_col = f.end_col;
        e.new_screen = (f.bit_values1 & BV1_NEW_SCREEN) != 0;
        e.stamp = f.input_type == INPUT_STAMP;
        return e;
    }

    std::array<std::string, 4> lines(const LCD_EDITED_FIELD& e, const FIELD_DEFINITION* current)
    {
        return update_lcd_display(e, prog, current).lines;
    }
};

TEST_F(Preview, PromptAndPatternOfTheFirstField)
{
    FIELD_DEFINITION& f = add(0, 0, 0, 19, "NAME:", "____", true);
    const auto l = lines(edited(f), &f);
    EXPECT_EQ(l[0], "NAME:____" + cells(11));
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(l[static_cast<std::size_t>(r)], empty_line) << r;
}

struct AreaCase {
    const char* name;
    const char* prompt;  // notation, as typed
    const char* pattern; // notation
    int start_row, start_col, end_row, end_col;
    int row;
    std::string expected;
};

class PreviewArea : public Preview, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(PreviewArea, LineShowsTheField)
{
    const AreaCase& c = GetParam();
    FIELD_DEFINITION& f = add(c.start_row, c.start_col, c.end_row, c.end_col, "", "", true);
    LCD_EDITED_FIELD e = edited(f);
    e.prompt = c.prompt;
    e.pattern = c.pattern;
    const auto l = lines(e, &f);
    EXPECT_EQ(l[static_cast<std::size_t>(c.row)], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewArea,
    ::testing::Values(
        // The prompt is cut at the area's end.
        AreaCase{"cut", "ABCDEFG", "", 1, 0, 1, 4, 1, "ABCDE" + cells(15)},
        // A prompt that fills the area leaves its last position to the
        // pattern's first character.
        AreaCase{"pattern_in_last", "ABCDEFG", "XY", 1, 0, 1, 4, 1, "ABCDX" + cells(15)},
        AreaCase{"pattern_after", "AB", "XYZW", 2, 3, 2, 8, 2, cells(3) + "ABXYZW" + cells(11)},
        // A stored carriage return shows as an empty cell.
        AreaCase{"control_byte", "A/0DB", "", 0, 0, 0, 19, 0, "A" + E + "B" + cells(17)},
        AreaCase{"non_ascii", "/E9", "", 0, 0, 0, 19, 0, cells(20)},
        // '&' is doubled for the label, so the line is one cell longer.
        AreaCase{"ampersand", "A&B", "", 3, 0, 3, 19, 3, "A&&B" + cells(17)},
        // The area runs on from one row to the next.
        AreaCase{"two_rows", "0123456789ABCDEFGHIJKL", "", 0, 5, 1, 19, 1, "FGHIJKL" + cells(13)},
        // End before start: nothing of the prompt, the pattern's first
        // character at the end position.
        AreaCase{"end_before_start", "ABC", "XYZ", 1, 10, 1, 2, 1, cells(2) + "X" + cells(17)}),
    [](const ::testing::TestParamInfo<AreaCase>& i) { return std::string(i.param.name); });

TEST_F(Preview, NewScreenDecidesWhetherEarlierFieldsShow)
{
    FIELD_DEFINITION& a = add(0, 0, 0, 9, "ONE", "", true);
    FIELD_DEFINITION& b = add(1, 0, 1, 9, "TWO", "", false);
    FIELD_DEFINITION& c = add(2, 0, 2, 9, "THREE", "", false);
    add(3, 0, 3, 9, "NEXT", "", true); // the next screen
    (void)a;

    LCD_EDITED_FIELD e = edited(b);
    auto l = lines(e, &b);
    EXPECT_EQ(l[0], "ONE" + cells(17));
    EXPECT_EQ(l[1], "TWO" + cells(17));
    EXPECT_EQ(l[2], "THREE" + cells(15));
    EXPECT_EQ(l[3], empty_line) << "the next screen is not drawn";

    // "New Screen" checked in the editor: only this field and the ones after.
    e.new_screen = true;
    l = lines(e, &b);
    EXPECT_EQ(l[0], empty_line);
    EXPECT_EQ(l[1], "TWO" + cells(17));
    EXPECT_EQ(l[2], "THREE" + cells(15));

    // The model's flags of other fields count, the edited one's does not.
    l = lines(edited(c), &c);
    EXPECT_EQ(l[0], "ONE" + cells(17));
    EXPECT_EQ(l[1], "TWO" + cells(17));
}

TEST_F(Preview, ScreenStartsAtTheNearestPredecessorWithNewScreen)
{
    add(0, 0, 0, 9, "OLD", "", true);
    add(1, 0, 1, 9, "START", "", true);
    FIELD_DEFINITION& f = add(2, 0, 2, 9, "HERE", "", false);
    const auto l = lines(edited(f), &f);
    EXPECT_EQ(l[0], empty_line);
    EXPECT_EQ(l[1], "START" + cells(15));
    EXPECT_EQ(l[2], "HERE" + cells(16));
}

TEST_F(Preview, WithoutAnyScreenStartTheFirstFieldBeginsTheScreen)
{
    add(0, 0, 0, 9, "FIRST");
    FIELD_DEFINITION& f = add(1, 0, 1, 9, "SECOND");
    const auto l = lines(edited(f), &f);
    EXPECT_EQ(l[0], "FIRST" + cells(15));
}

TEST_F(Preview, StampFieldsDrawNothingShownOrAsNeighbour)
{
    add(0, 0, 0, 19, "MDY", "", true, INPUT_STAMP);
    FIELD_DEFINITION& f = add(1, 0, 1, 19, "QTY:", "___");
    add(2, 0, 2, 19, "HIS", "", false, INPUT_STAMP);
    auto l = lines(edited(f), &f);
    EXPECT_EQ(l[0], empty_line);
    EXPECT_EQ(l[1], "QTY:___" + cells(13));
    EXPECT_EQ(l[2], empty_line);

    LCD_EDITED_FIELD e = edited(f);
    e.stamp = true; // "Input Type:" shows Stamp
    l = lines(e, &f);
    EXPECT_EQ(l[1], empty_line);
}

TEST_F(Preview, EditedValuesWinOverTheModelAndLaterFieldsOverwrite)
{
    FIELD_DEFINITION& f = add(0, 0, 0, 19, "MODEL", "", true);
    add(0, 3, 0, 19, "zz");
    LCD_EDITED_FIELD e = edited(f);
    e.prompt = "TYPED";
    const auto l = lines(e, &f);
    EXPECT_EQ(l[0], "TYPzz" + cells(15));
}

TEST_F(Preview, FieldNotInTheListIsDrawnAlone)
{
    add(0, 0, 0, 19, "OTHER", "", true);
    LCD_EDITED_FIELD e;
    e.prompt = "ALONE";
    e.start_row = e.end_row = 3;
    e.end_col = 19;
    const auto l = lines(e, nullptr);
    EXPECT_EQ(l[0], empty_line);
    EXPECT_EQ(l[3], "ALONE" + cells(15));
}

TEST(CopyAndWrap, PositionsPastTheEndWrapToTheStart)
{
    DisplayImage img;
    img.fill(lcd_empty_cell);
    copy_and_wrap_str(img, "ABC", 79, 100);
    EXPECT_EQ(img[79], 'A');
    EXPECT_EQ(img[0], 'B');
    EXPECT_EQ(img[1], 'C');
    EXPECT_EQ(img[2], lcd_empty_cell);

    // The end bounds the copy; a zero byte ends the source.
    img.fill(lcd_empty_cell);
    copy_and_wrap_str(img, std::string("ABCD\0EF", 7), 10, 12);
    EXPECT_EQ(std::string(img.begin() + 10, img.begin() + 14), "ABC" + E);
    img.fill(lcd_empty_cell);
    copy_and_wrap_str(img, std::string("AB\0EF", 5), 10, 40);
    EXPECT_EQ(std::string(img.begin() + 10, img.begin() + 14), "AB" + cells(2));
}

TEST(CopyAndWrap, BoxValuesFarOutOfRangeStayInsideTheImage)
{
    // Number boxes take two digits: rows and columns up to 99.
    DisplayImage img;
    img.fill(lcd_empty_cell);
    draw_lcd_field(img, std::string(200, 'P'), std::string(200, 'Q'), 99, 99, 99, 99);
    draw_lcd_field(img, std::string(200, 'R'), "S", 0, 0, 99, 99);
    // Wrapping writes from position 0 on; every position is one of ours.
    for (char c : img)
        EXPECT_TRUE(c == 'R' || c == 'S' || c == 'P' || c == 'Q' || c == lcd_empty_cell);
    EXPECT_EQ(img[0], 'S');
}

struct StampCase {
    const char* prompt; // notation, as typed
    const char* mask;
    const char* pattern; // notation, as the box shows it
};

class StampCommands : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampCommands, GiveMaskAndPattern)
{
    const StampCase& c = GetParam();
    EXPECT_EQ(update_stamp_inputmask(c.prompt), c.mask);
    EXPECT_EQ(update_stamp_displaypattern(c.prompt), c.pattern);
}

INSTANTIATE_TEST_SUITE_P(Cases, StampCommands,
                         ::testing::Values(StampCase{"M//D//Y", "AAIAAIAAAA", "__//__//____"},
                                           StampCase{"H:I:S", "AAIAAIAA", "__:__:__"},
                                           // The notation keeps only MY of M/D/Y.
                                           StampCase{"M/D/Y", "AAAAAA", "______"},
                                           StampCase{"m-d w", "AAIAAIA", "__-__ _"},
                                           StampCase{"Y/0DW", "AAAAIA", "____/0D_"},
                                           StampCase{"", "", ""}));

TEST(StampCommandsLength, ResultsStopAtTheBoxLimit)
{
    // 40 years would need 160 letters; the boxes take 80.
    const std::string years(40, 'Y');
    EXPECT_EQ(update_stamp_inputmask(years), std::string(80, 'A'));
    EXPECT_EQ(update_stamp_displaypattern(years), std::string(80, '_'));

    // A slash is two characters of notation and is never cut in half.
    std::string slashes;
    for (int i = 0; i < 41; ++i)
        slashes += "//";
    const std::string p = update_stamp_displaypattern(slashes);
    EXPECT_EQ(p.size(), 80u);
    EXPECT_EQ(p, std::string(80, '/'));
    std::string odd = "Y";
    for (int i = 0; i < 40; ++i)
        odd += "//";
    const std::string q = update_stamp_displaypattern(odd);
    EXPECT_EQ(q.size(), 80u);
    EXPECT_EQ(q.substr(0, 4), "____");
    EXPECT_EQ(q.back(), '/');
    EXPECT_EQ(q[q.size() - 2], '/');
}

} // namespace
} // namespace kovra
