#include "common/commands.h"
#include "common/number_field.h"
#include "setup/setup_dialog_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kovra {
namespace {

// The number field of a dialog's control, as the dialogs use it.
NumberFieldSpec field_of(int command, const std::string& option)
{
    const SetupDialogSpec* d = find_setup_dialog(command);
    EXPECT_NE(d, nullptr);
    if (d)
        for (const SetupControl& c : d->controls)
            if (c.option == option && c.kind == SetupControlKind::number)
                return c.number;
    ADD_FAILURE() << "no number field " << option;
    return {};
}

struct StepCase {
    const char* what;
    int command;
    const char* option;
    int from;
    int direction;
    int to;
    bool beeps;
};

class NumberFieldStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(NumberFieldStep, ArrowGivesTheNextValueOrTheLimitRule)
{
    const StepCase& c = GetParam();
    const StepResult r = step_number(field_of(c.command, c.option), c.from, c.direction);
    EXPECT_EQ(r.value, c.to) << c.what;
    EXPECT_EQ(r.beeped, c.beeps) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, NumberFieldStep,
    ::testing::Values(
        // Fixed sizes go in twos and beep at both ends.
        StepCase{"fixed size up", cmd_i2of5, "I25_FL_1", 0, +1, 2, false},
        StepCase{"fixed size to top", cmd_i2of5, "I25_FL_2", 58, +1, 60, false},
        StepCase{"fixed size past top", cmd_i2of5, "I25_FL_3", 60, +1, 60, true},
        StepCase{"fixed size below 0", cmd_i2of5, "I25_FL_1", 0, -1, 0, true},
        // An odd size from a file moves onto the even grid, never below 0.
        StepCase{"odd size up", cmd_i2of5, "I25_FL_1", 1, +1, 2, false},
        StepCase{"odd size down", cmd_i2of5, "I25_FL_1", 1, -1, 0, false},
        // The termination character's three bands.
        StepCase{"7FH up", cmd_termination_char, "USRTERM", 0x7F, +1, 0x8C, false},
        StepCase{"9BH up", cmd_termination_char, "USRTERM", 0x9B, +1, 0xF0, false},
        StepCase{"8CH down", cmd_termination_char, "USRTERM", 0x8C, -1, 0x7F, false},
        StepCase{"F0H down", cmd_termination_char, "USRTERM", 0xF0, -1, 0x9B, false},
        StepCase{"F9H is the top", cmd_termination_char, "USRTERM", 0xF9, +1, 0xF9, true},
        StepCase{"00H is the bottom", cmd_termination_char, "USRTERM", 0x00, -1, 0x00, true},
        StepCase{"inside a gap, up", cmd_termination_char, "USRTERM", 0x82, +1, 0x8C, false},
        StepCase{"inside a gap, down", cmd_termination_char, "USRTERM", 0xC0, -1, 0x9B, false},
        StepCase{"above F9H, down", cmd_termination_char, "USRTERM", 0xFE, -1, 0xF9, false},
        StepCase{"above F9H, up", cmd_termination_char, "USRTERM", 0xFE, +1, 0xFE, true},
        // Wrapping fields.
        StepCase{"read verify 9 up", cmd_other_bar_code, "REREAD", 9, +1, 0, false},
        StepCase{"read verify 0 down", cmd_other_bar_code, "REREAD", 0, -1, 9, false},
        StepCase{"char delay 00ms down", cmd_portable_communications, "SERTIMEX", 0, -1, 99, false},
        StepCase{"SOT delay 9.9s up", cmd_portable_communications, "SOT_DELAY", 99, +1, 0, false},
        StepCase{"EOT delay 0.0s down", cmd_portable_communications, "EOT_DELAY", 0, -1, 99, false},
        StepCase{"wrap from above the range", cmd_portable_communications, "SERTIMEX", 150, +1, 0,
                 false},
        StepCase{"down from above the range", cmd_portable_communications, "SERTIMEX", 150, -1, 99,
                 false},
        // Beeping fields.
        StepCase{"off time 60m up", cmd_other_setup, "OFFTIME", 60, +1, 60, true},
        StepCase{"off time OFF up", cmd_other_setup, "OFFTIME", 0, +1, 1, false},
        StepCase{"laser timeout 1s down", cmd_laser_ccd, "LSRTIME", 1, -1, 0, false},
        StepCase{"laser timeout OFF down", cmd_laser_ccd, "LSRTIME", 0, -1, 0, true},
        StepCase{"read delay 9.9s up", cmd_laser_ccd, "READDLY", 99, +1, 99, true},
        StepCase{"strip 30 up", cmd_bar_code_edit, "TSTRIP", 30, +1, 30, true},
        StepCase{"preamble delay 0 down", cmd_preamble_postamble, "PREAMBLEBD", 0, -1, 0, true},
        StepCase{"view delay 9.9s up", cmd_other_setup, "DSPDLY", 99, +1, 99, true},
        StepCase{"contrast 99 up", cmd_other_setup, "lcd_contrast", 99, +1, 99, true},
        StepCase{"contrast 0 down", cmd_other_setup, "lcd_contrast", 0, -1, 0, true}));

// Walking the whole range with one arrow visits exactly the reachable
// values, in order, and ends in the limit rule.
std::vector<int> walk_up(const NumberFieldSpec& desc, int from, bool& ended_in_beep)
{
    std::vector<int> seen{from};
    for (int guard = 0; guard < 300; ++guard) {
        const StepResult r = step_number(desc, seen.back(), +1);
        if (r.beeped || r.value <= seen.back()) {
            ended_in_beep = r.beeped;
            return seen;
        }
        seen.push_back(r.value);
    }
    ADD_FAILURE() << "the walk never ended";
    return seen;
}

TEST(NumberFieldWalk, TerminationCharacterVisitsItsThreeBands)
{
    bool beep = false;
    const std::vector<int> seen = walk_up(field_of(cmd_termination_char, "USRTERM"), 0, beep);
    std::vector<int> expected;
    for (int v = 0; v <= 249; ++v)
        if (v <= 127 || (v >= 140 && v <= 155) || v >= 240)
            expected.push_back(v);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(beep);
}

TEST(NumberFieldWalk, FixedSizesGoInTwosToSixty)
{
    bool beep = false;
    const std::vector<int> seen = walk_up(field_of(cmd_i2of5, "I25_FL_1"), 0, beep);
    ASSERT_EQ(seen.size(), 31u);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], static_cast<int>(2 * i));
    EXPECT_TRUE(beep);
}

TEST(NumberFieldWalk, WrappingFieldComesBackToItsStart)
{
    const NumberFieldSpec desc = field_of(cmd_other_bar_code, "REREAD");
    int v = 4;
    for (int i = 0; i < 10; ++i) {
        const StepResult r = step_number(desc, v, +1);
        EXPECT_FALSE(r.beeped);
        v = r.value;
    }
    EXPECT_EQ(v, 4);
}

struct FormatCase {
    int command;
    const char* option;
    int value;
    const char* shown;
};

TEST(NumberFieldFormat, EachFieldShowsItsDisplayForm)
{
    const FormatCase cases[] = {
        {cmd_termination_char, "USRTERM", 0x0D, "0DH"},
        {cmd_termination_char, "USRTERM", 0xF9, "F9H"},
        {cmd_termination_char, "USRTERM", 0, "00H"},
        {cmd_preamble_postamble, "PREAMBLEBD", 15, "1.5s"},
        {cmd_preamble_postamble, "POSTAMBLEBD", 0, "0.0s"},
        {cmd_laser_ccd, "READDLY", 99, "9.9s"},
        {cmd_laser_ccd, "LSRTIME", 3, " 3s"},
        {cmd_laser_ccd, "LSRTIME", 0, "OFF"},
        {cmd_portable_communications, "SERTIMEX", 5, "05ms"},
        {cmd_portable_communications, "SERTIMEX", 99, "99ms"},
        {cmd_portable_communications, "SOT_DELAY", 7, "0.7s"},
        {cmd_other_setup, "OFFTIME", 0, "OFF"},
        {cmd_other_setup, "OFFTIME", 1, "01m"},
        {cmd_other_setup, "OFFTIME", 60, "60m"},
        {cmd_other_setup, "lcd_contrast", 50, "50"},
        {cmd_i2of5, "I25_FL_1", 6, "6"},
        {cmd_other_bar_code, "REREAD", 9, "9"},
        // Values no arrow reaches are shown in the same form.
        {cmd_laser_ccd, "READDLY", 150, "15.0s"},
        {cmd_termination_char, "USRTERM", 0xFF, "FFH"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(format_number(field_of(c.command, c.option), c.value), c.shown)
            << c.option << " " << c.value;
}

} // namespace
} // namespace kovra
