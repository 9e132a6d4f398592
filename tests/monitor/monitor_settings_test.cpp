// The [MONITOR] keys: defaults, reading, writing one entry or all nine, the
// menu texts and the radio dialogs' choices.

#include "monitor/monitor_settings.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

class MonitorSettings : public testing::Test {
protected:
    MonitorSettings() { reset_monitor_state(); }
    unsigned key(const char* name) const { return settings_file().get_int("MONITOR", name, 12345); }
    test::FreshSettings settings;
};

TEST_F(MonitorSettings, DefaultsWithoutAFileAndAllNineWrittenBack)
{
    mon_com_setup.port = 4;
    translate_cr = 0;
    initialize_com_settings();
    EXPECT_EQ(mon_com_setup, MON_COM_SETUP{});
    EXPECT_EQ(mon_com_setup.baudrate, 9600u);
    EXPECT_EQ(mon_com_setup.xon_flag, 0u);
    EXPECT_EQ(mon_com_setup.func_keys, 3u);
    EXPECT_EQ(translate_cr, 1);
    write_com_setting(mon_setting_all);
    EXPECT_EQ(settings.ini_text(), "[MONITOR]\nM_PORT=0\nM_BAUDRATE=9600\nM_DATABITS=8\n"
                                   "M_STOPBITS=1\nM_PARITY=0\nM_XON=0\nM_FKEYS=3\nM_SKEYS=3\n"
                                   "M_CR=1\n");
}

TEST_F(MonitorSettings, RoundTripOfEveryKey)
{
    settings.set_ini_text("[monitor]\nm_port=3\nM_BAUDRATE=38400\nM_DATABITS=7\nM_STOPBITS=2\n"
                          "M_PARITY=2\nM_XON=1\nM_FKEYS=1\nM_SKEYS=2\nM_CR=0\n[COMM]\nPORT=2\n");
    initialize_com_settings();
    const MON_COM_SETUP want{3, 38400, 7, 2, 2, 1, 1, 2};
    EXPECT_EQ(mon_com_setup, want);
    EXPECT_EQ(translate_cr, 0);
    // Written back, read again: the same values; [COMM] untouched.
    write_com_setting(mon_setting_all);
    reset_monitor_state();
    initialize_com_settings();
    EXPECT_EQ(mon_com_setup, want);
    EXPECT_EQ(translate_cr, 0);
    EXPECT_EQ(settings_file().get_int("COMM", "PORT", 0), 2u);
}

TEST_F(MonitorSettings, OneEntryWritesOnlyItsKey)
{
    struct Case {
        int entry;
        const char* key;
    } cases[] = {
        {1, "M_PORT"}, {2, "M_BAUDRATE"}, {3, "M_DATABITS"}, {4, "M_STOPBITS"}, {5, "M_PARITY"},
        {6, "M_XON"},  {7, "M_FKEYS"},    {8, "M_SKEYS"},    {9, "M_CR"},
    };
    mon_com_setup = MON_COM_SETUP{2, 1200, 7, 2, 1, 1, 2, 1};
    translate_cr = 0;
    const unsigned values[] = {2, 1200, 7, 2, 1, 1, 2, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(mon_setting_key(c.entry), c.key);
        settings.set_ini_text("");
        write_com_setting(c.entry);
        EXPECT_EQ(settings.ini_text(), "[MONITOR]\n" + std::string(c.key) + "=" +
                                           std::to_string(values[c.entry - 1]) + "\n");
    }
    settings.set_ini_text("");
    write_com_setting(10);
    write_com_setting(-1);
    EXPECT_EQ(settings.ini_text(), "");
}

TEST_F(MonitorSettings, MenuTexts)
{
    struct Case {
        int entry;
        std::uint32_t value;
        const char* text;
    } cases[] = {
        {1, 0, "Serial Port [NONE]"},
        {1, 1, "Serial Port [COM:1]"},
        {1, 4, "Serial Port [COM:4]"},
        {2, 300, "Baud Rate [300]"},
        {2, 38400, "Baud Rate [38400]"},
        // A rate the dialog does not offer is shown as it is stored.
        {2, 14400, "Baud Rate [14400]"},
        {3, 7, "Data Bits [7]"},
        {3, 8, "Data Bits [8]"},
        {4, 1, "Stop Bits [1]"},
        {4, 2, "Stop Bits [2]"},
        {5, 0, "Parity [None]"},
        {5, 1, "Parity [Even]"},
        {5, 2, "Parity [Odd]"},
        {5, 7, "Parity [7]"},
        {6, 0, "Use XON/XOFF [No]"},
        {6, 1, "Use XON/XOFF [Yes]"},
        {7, 0, "Function Keys [None]"},
        {7, 1, "Function Keys [DC1-SUB]"},
        {7, 2, "Function Keys [81H-8AH]"},
        {7, 3, "Function Keys [Both]"},
        {8, 0, "Special Keys [None]"},
        {8, 1, "Special Keys [01H-1FH]"},
        {8, 2, "Special Keys [8CH-9BH]"},
        {8, 3, "Special Keys [Both]"},
        {9, 0, "Translate {CR} [No]"},
        {9, 1, "Translate {CR} [Yes]"},
    };
    for (const Case& c : cases) {
        MON_COM_SETUP s;
        std::uint8_t cr = 1;
        std::uint32_t* fields[] = {&s.port,   &s.baudrate, &s.databits,  &s.stopbits,
                                   &s.parity, &s.xon_flag, &s.func_keys, &s.special_keys};
        if (c.entry == mon_setting_translate_cr)
            cr = static_cast<std::uint8_t>(c.value);
        else
            *fields[c.entry - 1] = c.value;
        EXPECT_EQ(mon_menu_text(c.entry, s, cr), c.text);
    }
    reset_monitor_state();
    EXPECT_EQ(mon_menu_text(mon_setting_port), "Serial Port [NONE]");
    EXPECT_EQ(mon_window_title(false), "Kovra Monitor--Capture Mode[OFF]");
    EXPECT_EQ(mon_window_title(true), "Kovra Monitor--Capture Mode[ON]");
}

TEST_F(MonitorSettings, DialogsTheirChoicesAndWhatTheyStore)
{
    struct Case {
        int entry;
        const char* title;
        std::vector<std::string> choices;
    } cases[] = {
        {1, "Com Port", {"None", "Com 1", "Com 2", "Com 3", "Com 4"}},
        {2, "Baud Rate", {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"}},
        {3, "Data Bits", {"7", "8"}},
        {4, "Stop Bits", {"1", "2"}},
        {5, "Parity", {"None", "Even", "Odd"}},
        {6, "XON/XOFF", {"No", "Yes"}},
        {7, "Function Keys", {"None", "DC1-SUB", "81H-8AH", "Both"}},
        {8, "Special Keys", {"None", "01H-1FH", "8CH-9BH", "Both"}},
        {9, "Translate CR", {"No", "Yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const MonitorChoiceDialog d = mon_choice_dialog(c.entry);
        EXPECT_EQ(d.title, c.title);
        EXPECT_EQ(d.choices, c.choices);
        // Each choice stored is the one checked next time, and its text is
        // what the menu shows in brackets (the port's "Com n" as "COM:n").
        for (int i = 0; i < static_cast<int>(c.choices.size()); ++i) {
            ASSERT_TRUE(mon_store_choice(c.entry, i));
            EXPECT_EQ(mon_current_choice(c.entry), i);
            if (c.entry >= 2 && c.entry != 9) {
                EXPECT_NE(mon_menu_text(c.entry).find("[" + c.choices[i] + "]"), std::string::npos);
            }
        }
        EXPECT_FALSE(mon_store_choice(c.entry, -1));
        EXPECT_FALSE(mon_store_choice(c.entry, static_cast<int>(c.choices.size())));
        EXPECT_EQ(mon_current_choice(c.entry), static_cast<int>(c.choices.size()) - 1);
    }
}

TEST_F(MonitorSettings, EvenParityIsStoredAsOne)
{
    ASSERT_TRUE(mon_store_choice(mon_setting_parity, 1));
    EXPECT_EQ(mon_menu_text(mon_setting_parity), "Parity [Even]");
    write_com_setting(mon_setting_parity);
    EXPECT_EQ(key("M_PARITY"), 1u);
}

TEST_F(MonitorSettings, ARateNotOfferedChecksNothingAndIsKept)
{
    settings.set_ini_text("[MONITOR]\nM_BAUDRATE=57600\n");
    initialize_com_settings();
    EXPECT_EQ(mon_current_choice(mon_setting_baud_rate), -1);
    EXPECT_EQ(mon_menu_text(mon_setting_baud_rate), "Baud Rate [57600]");
    // OK with nothing checked, then the key renewed: the rate stays.
    write_com_setting(mon_setting_baud_rate);
    EXPECT_EQ(key("M_BAUDRATE"), 57600u);
}

} // namespace
} // namespace kovra
