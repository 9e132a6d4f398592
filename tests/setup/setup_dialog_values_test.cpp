#include "common/commands.h"
#include "setup/setup_dialog_table.h"
#include "setup/setup_dialog_values.h"
#include "setup/setup_test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace kovra {
namespace {

using test::unusual_setup;

const SetupDialogSpec& dialog(int command)
{
    const SetupDialogSpec* d = find_setup_dialog(command);
    if (!d)
        throw std::runtime_error("no dialog for command " + std::to_string(command));
    return *d;
}

std::size_t index_of(const SetupDialogSpec& d, const std::string& label)
{
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        if (d.controls[i].label == label)
            return i;
    throw std::runtime_error("no control " + label + " in " + d.title);
}

// Which command opens which title is the main window's test
// (EverySetupCommandOpensItsDialogAndCancelChangesNothing). Here: the two
// ways of finding a dialog agree, and each names one dialog only.
TEST(SetupDialogTable, CommandAndHandlerFindTheSameDialog)
{
    std::set<int> commands;
    std::set<std::string> handlers, titles;
    for (const SetupDialogSpec& d : setup_dialogs()) {
        EXPECT_TRUE(handlers.insert(d.handler).second) << d.handler;
        EXPECT_TRUE(titles.insert(d.title).second) << d.title;
        EXPECT_EQ(find_setup_dialog(d.handler), &d) << d.handler;
        if (d.command != 0) {
            EXPECT_TRUE(commands.insert(d.command).second) << d.command;
            EXPECT_EQ(find_setup_dialog(d.command), &d) << d.command;
        }
    }
    EXPECT_EQ(setup_dialogs().size(), 20u);
    // Commands of the setup menu that open no dialog of this table.
    for (int none : {0, 113, 116, 117, 118, 135})
        EXPECT_EQ(find_setup_dialog(none), nullptr) << none;
    EXPECT_EQ(find_setup_dialog(std::string("NOSUCHPROC")), nullptr);
}

// Between them the dialogs edit every option and text exactly once, so no
// option is out of reach and no two dialogs fight over one.
TEST(SetupDialogTable, EveryOptionHasExactlyOneControl)
{
    std::multiset<std::string> bytes, texts;
    std::set<std::string> flag_bits;
    for (const SetupDialogSpec& d : setup_dialogs())
        for (const SetupControl& c : d.controls) {
            if (c.kind == SetupControlKind::text)
                texts.insert(c.option);
            else if (c.kind == SetupControlKind::flag_bit)
                EXPECT_TRUE(flag_bits.insert(c.option + "." + std::to_string(c.bit)).second)
                    << c.option << " bit " << c.bit << " twice";
            else
                bytes.insert(c.option);
        }
    for (const SETUP_OPTION& o : setup_option_table) {
        const std::string name = o.name;
        const bool is_flags = name.size() > 5 && name.substr(name.size() - 5) == "FLAGS";
        if (is_flags)
            EXPECT_EQ(bytes.count(name), 0u) << name;
        else
            EXPECT_EQ(bytes.count(name), 1u) << name;
    }
    for (const SETUP_TEXT& t : setup_text_table)
        EXPECT_EQ(texts.count(t.name), 1u) << t.name;
}

// From 0xFF, clearing every box a dialog shows leaves exactly the bits that
// belong to no check box of the flag table.
TEST(SetupDialogValues, EachFlagDialogTouchesOnlyItsOwnBits)
{
    const struct {
        int command;
        std::uint8_t SETUP_OPTIONS::*byte;
        int left;
    } cases[] = {
        {cmd_code39, &SETUP_OPTIONS::C39FLAGS, 0xE0},
        {cmd_upc, &SETUP_OPTIONS::UPCFLAGS, 0x80},
        {cmd_ean, &SETUP_OPTIONS::EANFLAGS, 0x80},
        {cmd_upc_ean_addons, &SETUP_OPTIONS::SUPFLAGS, 0x80},
        {cmd_i2of5, &SETUP_OPTIONS::I25FLAGS, 0xE0},
        {cmd_codabar, &SETUP_OPTIONS::CDBRFLAGS, 0xE2},
        {cmd_code128, &SETUP_OPTIONS::C128FLAGS, 0xF8},
        {cmd_code93, &SETUP_OPTIONS::C93FLAGS, 0xEE},
        {cmd_msi_plessey, &SETUP_OPTIONS::MSIFLAGS, 0xC0},
        {cmd_code11, &SETUP_OPTIONS::C11FLAGS, 0xE4},
    };
    for (const auto& c : cases) {
        const SetupDialogSpec& d = dialog(c.command);
        SETUP_OPTIONS s;
        s.*c.byte = 0xFF;
        std::vector<ControlValue> v = shown_values(d, s);
        for (std::size_t i = 0; i < d.controls.size(); ++i)
            if (d.controls[i].kind == SetupControlKind::flag_bit) {
                EXPECT_EQ(v[i].number, 1) << d.title << " " << d.controls[i].label;
                v[i].number = 0;
            }
        store_values(d, v, s);
        EXPECT_EQ(int{s.*c.byte}, c.left) << d.title;
    }
}

TEST(SetupDialogValues, Code39FromFFWithOnlyAllowDecodeStoresE1)
{
    const SetupDialogSpec& d = dialog(cmd_code39);
    SETUP_OPTIONS s;
    s.C39FLAGS = 0xFF;
    std::vector<ControlValue> v = shown_values(d, s);
    for (ControlValue& c : v)
        c.number = 0;
    v[index_of(d, "Allow Decode")].number = 1;
    store_values(d, v, s);
    EXPECT_EQ(s.C39FLAGS, 0xE1);
}

TEST(SetupDialogValues, CheckBoxesFollowTheirBits)
{
    const SetupDialogSpec& d = dialog(cmd_code39);
    SETUP_OPTIONS s;
    s.C39FLAGS = 0x0A; // Check Digit and Full ASCII
    const std::vector<ControlValue> v = shown_values(d, s);
    EXPECT_EQ(v[index_of(d, "Allow Decode")].number, 0);
    EXPECT_EQ(v[index_of(d, "Full ASCII")].number, 1);
    EXPECT_EQ(v[index_of(d, "Check Digit")].number, 1);
    EXPECT_EQ(v[index_of(d, "Send Check")].number, 0);
    EXPECT_EQ(v[index_of(d, "Concatenate")].number, 0);
}

TEST(SetupDialogValues, CheckDigitMethodsOfI2of5ExcludeEachOther)
{
    const SetupDialogSpec& d = dialog(cmd_i2of5);
    const std::size_t uss = index_of(d, "USS Check Digit");
    const std::size_t opcc = index_of(d, "OPCC Check Digit");
    const std::size_t send = index_of(d, "Send Check");
    SETUP_OPTIONS s;
    s.I25FLAGS = 0x07; // Allow Decode, USS Check Digit, Send Check
    std::vector<ControlValue> v = shown_values(d, s);
    set_check(d, v, opcc, true);
    EXPECT_EQ(v[opcc].number, 1);
    EXPECT_EQ(v[uss].number, 0);
    EXPECT_EQ(v[send].number, 1) << "other boxes are left alone";
    set_check(d, v, uss, true);
    EXPECT_EQ(v[uss].number, 1);
    EXPECT_EQ(v[opcc].number, 0);
    // Unchecking one does not check the other.
    set_check(d, v, uss, false);
    EXPECT_EQ(v[uss].number, 0);
    EXPECT_EQ(v[opcc].number, 0);
    store_values(d, v, s);
    EXPECT_EQ(s.I25FLAGS, 0x05);
}

TEST(SetupDialogValues, StartTextIsStoredDecodedAndPreambleAsTyped)
{
    SETUP_OPTIONS s;
    const SetupDialogSpec& comms = dialog(cmd_portable_communications);
    std::vector<ControlValue> v = shown_values(comms, s);
    v[index_of(comms, "SOT Text:")].text = "/02";
    v[index_of(comms, "EOT Text:")].text = "/0d/0A/00";
    store_values(comms, v, s);
    EXPECT_EQ(s.SOT_TEXT, std::string(1, '\x02'));
    EXPECT_EQ(s.EOT_TEXT, std::string("\x0D\x0A\xFF"));
    // Shown again in the notation.
    const std::vector<ControlValue> again = shown_values(comms, s);
    EXPECT_EQ(again[index_of(comms, "EOT Text:")].text, "/0D/0A/00");

    const SetupDialogSpec& amble = dialog(cmd_preamble_postamble);
    v = shown_values(amble, s);
    v[index_of(amble, "Preamble:")].text = "/02";
    v[index_of(amble, "Postamble:")].text = "a//b";
    store_values(amble, v, s);
    EXPECT_EQ(s.PREAMBLEB, "/02");
    EXPECT_EQ(s.POSTAMBLEB, "a//b");
}

TEST(SetupDialogValues, NotationTextOverItsCapacityIsCutBetweenCharacters)
{
    // Leaving a field normalises it, and a typed byte above 127 becomes three
    // characters ("é" is /E9), so a full field can show more than the setup
    // holds. The cut must not leave half a "/E9" or "//" in the setup.
    const std::string a31(31, 'A');
    const std::string a98(98, 'A');
    const struct {
        const char* label;
        int command;
        std::string shown;
        std::string stored;
    } cases[] = {
        {"Preamble:", cmd_preamble_postamble, a31 + "/E9", a31},
        {"Preamble:", cmd_preamble_postamble, a31 + "//", a31},
        {"Postamble:", cmd_preamble_postamble, "AB" + std::string(10, '/') + "/E9/0D/0A/0D",
         "AB" + std::string(10, '/') + "/E9/0D/0A/0D"},
        {"Postamble:", cmd_preamble_postamble, std::string(30, 'B') + "/0D/0A",
         std::string(30, 'B')},
        {"Preamble:", cmd_preamble_postamble, std::string(29, 'C') + "/0D/0A",
         std::string(29, 'C') + "/0D"},
        {"Modem Init:", cmd_portable_communications, a98 + "/E9", a98},
        {"Modem Init:", cmd_portable_communications, a98 + "X/E9", a98 + "X"},
    };
    for (const auto& c : cases) {
        SETUP_OPTIONS s;
        const SetupDialogSpec& d = dialog(c.command);
        std::vector<ControlValue> v = shown_values(d, s);
        const std::size_t i = index_of(d, c.label);
        v[i].text = c.shown;
        store_values(d, v, s);
        EXPECT_EQ(s.*d.controls[i].text, c.stored) << c.label << " " << c.shown;
    }
}

TEST(SetupDialogValues, LongStartTextSurvivesOpeningAndOk)
{
    // 250 special bytes show as 750 characters of notation: the field must
    // take them all, and OK must not cut the stored bytes.
    SETUP_OPTIONS s;
    s.SOT_TEXT = std::string(250, '\x01');
    const SetupDialogSpec& d = dialog(cmd_portable_communications);
    const std::size_t sot = index_of(d, "SOT Text:");
    std::vector<ControlValue> v = shown_values(d, s);
    EXPECT_EQ(v[sot].text.size(), 750u);
    EXPECT_EQ(text_field_limit(d.controls[sot], v[sot].text), 750u);
    EXPECT_EQ(text_field_limit(d.controls[sot], ""), 250u);
    // Normalised text is the same text; OK keeps every byte.
    store_values(d, v, s);
    EXPECT_EQ(s.SOT_TEXT, std::string(250, '\x01'));
    // A changed text is cut to the capacity of 250 bytes.
    v[sot].text = std::string(300, 'x');
    store_values(d, v, s);
    EXPECT_EQ(s.SOT_TEXT, std::string(250, 'x'));
}

TEST(SetupDialogValues, ValuesNoControlCanShowSurviveAnUntouchedOk)
{
    SETUP_OPTIONS s;
    s.BAUDRATEX = 12; // no such entry
    s.I25_FL_1 = 1;   // odd fixed size
    s.MDMTIMOUT = 2;  // a check byte that is neither 0 nor 1
    s.SERTIMEX = 150; // beyond the range
    s.TRIGGER_MODE = 7;

    const SetupDialogSpec& comms = dialog(cmd_portable_communications);
    std::vector<ControlValue> v = shown_values(comms, s);
    EXPECT_EQ(v[index_of(comms, "Baud Rate")].number, -1);
    EXPECT_EQ(v[index_of(comms, "Modem Time Out")].number, 1);
    EXPECT_EQ(v[index_of(comms, "Char Delay")].number, 150);
    store_values(comms, v, s);
    EXPECT_EQ(s.BAUDRATEX, 12);
    EXPECT_EQ(s.MDMTIMOUT, 2);
    EXPECT_EQ(s.SERTIMEX, 150);

    const SetupDialogSpec& i25 = dialog(cmd_i2of5);
    v = shown_values(i25, s);
    store_values(i25, v, s);
    EXPECT_EQ(s.I25_FL_1, 1);

    const SetupDialogSpec& laser = dialog(cmd_laser_ccd);
    v = shown_values(laser, s);
    EXPECT_EQ(v[index_of(laser, "Trigger Mode")].number, -1);
    store_values(laser, v, s);
    EXPECT_EQ(s.TRIGGER_MODE, 7);

    // Once the user changes such a control, its value is stored.
    v = shown_values(comms, s);
    v[index_of(comms, "Baud Rate")].number = 3;
    v[index_of(comms, "Modem Time Out")].number = 0;
    store_values(comms, v, s);
    EXPECT_EQ(s.BAUDRATEX, 3);
    EXPECT_EQ(s.MDMTIMOUT, 0);
}

TEST(SetupDialogValues, NonPortableModeIsSerialOnlyForOne)
{
    const SetupDialogSpec& d = dialog(cmd_non_portable_mode);
    for (int value : {0, 1, 2, 255}) {
        SETUP_OPTIONS s;
        s.DEFMODE = static_cast<std::uint8_t>(value);
        const std::vector<ControlValue> v = shown_values(d, s);
        EXPECT_EQ(v[0].number, value == 1 ? 1 : 0) << value;
        store_values(d, v, s);
        EXPECT_EQ(int{s.DEFMODE}, value == 1 ? 1 : 0) << value;
    }
}

// Makes every control of a dialog show something else than it showed.
void change_every_control(const SetupDialogSpec& d, std::vector<ControlValue>& v)
{
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const SetupControl& c = d.controls[i];
        switch (c.kind) {
        case SetupControlKind::flag_bit:
        case SetupControlKind::check:
            v[i].number = v[i].number ? 0 : 1;
            break;
        case SetupControlKind::list:
        case SetupControlKind::radio:
            v[i].number = v[i].number == 1 ? 0 : 1;
            break;
        case SetupControlKind::number:
            v[i].number = v[i].number == c.number.min ? c.number.max : c.number.min;
            break;
        case SetupControlKind::text:
            v[i].text = "Z" + std::to_string(i);
            break;
        }
    }
}

TEST(SetupDialogValues, OkChangesOnlyTheOptionsOfItsDialog)
{
    for (const SetupDialogSpec& d : setup_dialogs()) {
        SETUP_OPTIONS s = unusual_setup();
        const SETUP_OPTIONS before = s;
        std::vector<ControlValue> v = shown_values(d, s);
        change_every_control(d, v);
        store_values(d, v, s);

        std::set<std::string> own;
        std::uint8_t flag_mask = 0;
        for (const SetupControl& c : d.controls) {
            if (c.kind == SetupControlKind::flag_bit)
                flag_mask = static_cast<std::uint8_t>(flag_mask | (1u << c.bit));
            else
                own.insert(c.option);
        }
        for (const SETUP_OPTION& o : setup_option_table) {
            const int was = before.*o.member;
            const int now = s.*o.member;
            bool is_flag_byte = false;
            for (const SetupControl& c : d.controls)
                if (c.kind == SetupControlKind::flag_bit && c.option == o.name)
                    is_flag_byte = true;
            if (is_flag_byte) {
                EXPECT_EQ(was & ~flag_mask & 0xFF, now & ~flag_mask & 0xFF)
                    << d.title << ": hidden bits of " << o.name;
                EXPECT_EQ((was ^ now) & flag_mask, flag_mask) << d.title << ": " << o.name;
            } else if (own.count(o.name)) {
                EXPECT_NE(was, now) << d.title << ": " << o.name << " was not stored";
            } else {
                EXPECT_EQ(was, now) << d.title << " changed " << o.name;
            }
        }
        for (const SETUP_TEXT& t : setup_text_table)
            if (!own.count(t.name))
                EXPECT_EQ(before.*t.member, s.*t.member) << d.title << " changed " << t.name;
            else
                EXPECT_NE(before.*t.member, s.*t.member) << d.title << ": " << t.name;
    }
}

TEST(SetupDialogValues, UnchangedValuesStoreNothing)
{
    for (const SetupDialogSpec& d : setup_dialogs()) {
        SETUP_OPTIONS s = unusual_setup();
        const SETUP_OPTIONS before = s;
        store_values(d, shown_values(d, s), s);
        if (d.command == cmd_non_portable_mode) {
            // The one rule that maps every value: 0x80 + 3*40 is not 1.
            EXPECT_EQ(s.DEFMODE, 0);
            s.DEFMODE = before.DEFMODE;
        }
        test::expect_same_setup(before, s);
    }
}

} // namespace
} // namespace kovra
