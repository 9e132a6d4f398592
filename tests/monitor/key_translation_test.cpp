// The monitor's notation: every row of the PC key table and of the received
// byte table, the modifiers of both sources and their wrapping.

#include "monitor/key_translation.h"
#include "monitor/monitor_lines.h"
#include "monitor/monitor_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace kovra {
namespace {

struct KeyCase {
    std::uint32_t vkey;
    const char* plain;
    const char* shifted;
};

TEST(WinKey, EveryRowOfTheKeyTable)
{
    const KeyCase cases[] = {
        {8, "{BS}", "{BS}"},
        {9, "{tab}", "{tab}"},
        {12, "{CLEAR}", "{CLEAR}"},
        {13, "{CR}", "{CR}"},
        {19, "{PAUSE}", "{PAUSE}"},
        {27, "{ESC}", "{ESC}"},
        {32, " ", " "},
        {33, "{PgUp}", "{PgUp}"},
        {34, "{PgDn}", "{PgDn}"},
        {35, "{END}", "{END}"},
        {36, "{HOME}", "{HOME}"},
        {37, "{Left}", "{Left}"},
        {38, "{Up}", "{Up}"},
        {39, "{Right}", "{Right}"},
        {40, "{Down}", "{Down}"},
        {41, "{Select}", "{Select}"},
        {43, "{Execute}", "{Execute}"},
        {44, "{PrtScr}", "{PrtScr}"},
        {45, "{INS}", "{INS}"},
        {46, "{DEL}", "{DEL}"},
        {47, "{HELP}", "{HELP}"},
        {48, "0", ")"},
        {49, "1", "!"},
        {50, "2", "@"},
        {51, "3", "#"},
        {52, "4", "$"},
        {53, "5", "%"},
        {54, "6", "^"},
        {55, "7", "&"},
        {56, "8", "*"},
        {57, "9", "("},
        {65, "a", "A"},
        {77, "m", "M"},
        {90, "z", "Z"},
        {96, "0", "0"},
        {100, "4", "4"},
        {105, "9", "9"},
        {106, "*", "*"},
        {107, "+", "+"},
        {108, "{SEP}", "{SEP}"},
        {109, "-", "-"},
        {110, ".", "."},
        {111, "/", "/"},
        {112, "{F1}", "{F1}"},
        {121, "{F10}", "{F10}"},
        {135, "{F24}", "{F24}"},
        {144, "", ""},
        {145, "{ScrollLck}", "{ScrollLck}"},
        {186, ";", ":"},
        {187, "=", "+"},
        {188, ",", "<"},
        {189, "-", "_"},
        {190, ".", ">"},
        {191, "/", "?"},
        {192, "`", "~"},
        {219, "[", "{"},
        {220, "\\", "|"},
        {221, "]", "}"},
        {222, "'", "\""},
        {255, "{0FFH}", "{0FFH}"},
        // Codes the table does not name: two upper-case hexadecimal digits.
        {42, "{2AH}", "{2AH}"},
        {0, "{00H}", "{00H}"},
        {1, "{01H}", "{01H}"},
        {91, "{5BH}", "{5BH}"},
        {136, "{88H}", "{88H}"},
        {146, "{92H}", "{92H}"},
        {193, "{C1H}", "{C1H}"},
        {223, "{DFH}", "{DFH}"},
        {254, "{FEH}", "{FEH}"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.vkey);
        EXPECT_EQ(winkey_text(c.vkey, false, false, false, false), c.plain);
        EXPECT_EQ(winkey_text(c.vkey, true, false, false, false), c.shifted);
    }
    // Every letter and every key pad digit, not only the samples above.
    for (std::uint32_t k = 'A'; k <= 'Z'; ++k) {
        EXPECT_EQ(winkey_text(k, false, false, false, false), std::string(1, char(k - 'A' + 'a')));
        EXPECT_EQ(winkey_text(k, true, false, false, false), std::string(1, char(k)));
    }
    for (std::uint32_t k = 112; k <= 135; ++k)
        EXPECT_EQ(winkey_text(k, false, false, false, false), "{F" + std::to_string(k - 111) + "}");
}

TEST(WinKey, CapsLockFlipsOnlyTheLetters)
{
    EXPECT_EQ(winkey_text('A', false, false, false, true), "A");
    EXPECT_EQ(winkey_text('A', true, false, false, true), "a");
    EXPECT_EQ(winkey_text('2', false, false, false, true), "2");
    EXPECT_EQ(winkey_text('2', true, false, false, true), "@");
    EXPECT_EQ(winkey_text(186, false, false, false, true), ";");
}

TEST(WinKey, CtrlAndAltWrapShiftNever)
{
    EXPECT_EQ(winkey_text('C', false, false, true, false), "{Ctrl c}");
    EXPECT_EQ(winkey_text('A', true, false, true, false), "{Ctrl A}");
    EXPECT_EQ(winkey_text(115, false, true, false, false), "{Alt {F4}}");
    EXPECT_EQ(winkey_text(46, false, true, true, false), "{Ctrl Alt {DEL}}");
    EXPECT_EQ(winkey_text(46, true, false, false, false), "{DEL}");
    EXPECT_EQ(winkey_text(255, false, true, true, false), "{Ctrl Alt {0FFH}}");
    // The longest wrapped text still fits on a line.
    EXPECT_EQ(winkey_text(145, true, true, true, false), "{Ctrl Alt {ScrollLck}}");
}

TEST(WinKey, KeysThatShowNothing)
{
    // Num Lock, Caps Lock and the modifier keys themselves; nothing even
    // when a modifier is held (no "{Ctrl }").
    for (std::uint32_t k : {144u, 20u, 16u, 17u, 18u}) {
        EXPECT_EQ(winkey_text(k, false, false, false, false), "") << k;
        EXPECT_EQ(winkey_text(k, true, true, true, true), "") << k;
    }
}

// The byte table with a given encoding of function and special keys.
std::string ser(std::uint8_t b, std::uint32_t fkeys = 3, std::uint32_t skeys = 3)
{
    SerialModifiers m;
    return serkey_text(b, fkeys, skeys, m);
}

TEST(SerKey, ControlCodeNamesWithoutKeyEncodings)
{
    const char* names[32] = {"{NUL}", "{SOH}", "{STX}", "{ETX}", "{EOT}", "{ENQ}", "{ACK}", "{BEL}",
                             "{BS}",  "{HT}",  "{LF}",  "{VT}",  "{FF}",  "{CR}",  "{SO}",  "{SI}",
                             "{DLE}", "{DC1}", "{DC2}", "{DC3}", "{DC4}", "{NAK}", "{SYN}", "{ETB}",
                             "{CAN}", "{EM}",  "{SUB}", "{ESC}", "{FS}",  "{GS}",  "{RS}",  "{US}"};
    for (int b = 0; b < 32; ++b)
        EXPECT_EQ(ser(static_cast<std::uint8_t>(b), 0, 0), names[b]) << b;
}

TEST(SerKey, PrintableAndHexBytes)
{
    for (int b = 0x20; b <= 0x7E; ++b)
        EXPECT_EQ(ser(static_cast<std::uint8_t>(b), 0, 0), std::string(1, char(b))) << b;
    char want[16];
    for (int b = 0x7F; b <= 0xFE; ++b) {
        std::snprintf(want, sizeof want, "{%02XH}", b);
        EXPECT_EQ(ser(static_cast<std::uint8_t>(b), 0, 0), want) << b;
    }
    EXPECT_EQ(ser(0xFF, 0, 0), "{0FFH}");
    EXPECT_EQ(ser(0x7F), "{7FH}");
    EXPECT_EQ(ser(0x80), "{80H}");
    EXPECT_EQ(ser(0xFF), "{0FFH}");
    EXPECT_EQ(ser(0xA5), "{A5H}");
}

TEST(SerKey, FunctionKeysByEncoding)
{
    struct Case {
        std::uint8_t byte;
        std::uint32_t fkeys;
        const char* text;
    } cases[] = {
        {0x11, 3, "{F1}"},  {0x13, 3, "{F3}"},  {0x19, 3, "{F9}"},  {0x1A, 3, "{F10}"},
        {0x81, 3, "{F1}"},  {0x89, 3, "{F9}"},  {0x8A, 3, "{F10}"}, {0x11, 1, "{F1}"},
        {0x1A, 1, "{F10}"}, {0x81, 1, "{81H}"}, {0x8A, 1, "{8AH}"}, {0x11, 2, "{DC1}"},
        {0x13, 2, "{DC3}"}, {0x1A, 2, "{SUB}"}, {0x8A, 2, "{F10}"}, {0x85, 2, "{F5}"},
        {0x11, 0, "{DC1}"}, {0x13, 0, "{DC3}"}, {0x81, 0, "{81H}"}, {0x10, 3, "{DLE}"},
        {0x1B, 3, "{ESC}"}, {0x80, 3, "{80H}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ser(c.byte, c.fkeys, 0), c.text) << int(c.byte) << " " << c.fkeys;
    // The function keys come before the special keys: 10H is no function
    // key, but 11H is F1 even with the low special codes on.
    EXPECT_EQ(ser(0x11, 1, 1), "{F1}");
}

TEST(SerKey, SpecialKeysByEncoding)
{
    struct Case {
        const char* text;
        std::uint8_t low, high;
        const char* low_plain;
    } cases[] = {
        {"{PgUp}", 0x0B, 0x92, "{VT}"},  {"{PgDn}", 0x0C, 0x93, "{FF}"},
        {"{HOME}", 0x05, 0x94, "{ENQ}"}, {"{END}", 0x06, 0x95, "{ACK}"},
        {"{DEL}", 0x07, 0x96, "{BEL}"},  {"{INS}", 0x10, 0x97, "{DLE}"},
        {"{Left}", 0x01, 0x98, "{SOH}"}, {"{Right}", 0x02, 0x99, "{STX}"},
        {"{Up}", 0x03, 0x9A, "{ETX}"},   {"{Down}", 0x04, 0x9B, "{EOT}"},
    };
    char hex[16];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::snprintf(hex, sizeof hex, "{%02XH}", c.high);
        EXPECT_EQ(ser(c.low, 0, 1), c.text);
        EXPECT_EQ(ser(c.low, 0, 3), c.text);
        EXPECT_EQ(ser(c.low, 0, 2), c.low_plain);
        EXPECT_EQ(ser(c.low, 0, 0), c.low_plain);
        EXPECT_EQ(ser(c.high, 0, 2), c.text);
        EXPECT_EQ(ser(c.high, 0, 3), c.text);
        EXPECT_EQ(ser(c.high, 0, 1), hex);
        EXPECT_EQ(ser(c.high, 0, 0), hex);
    }
}

TEST(SerKey, SilentCodesShowNothingOnlyWithTheirEncoding)
{
    EXPECT_EQ(ser(0x0E, 0, 1), "");
    EXPECT_EQ(ser(0x0F, 0, 1), "");
    EXPECT_EQ(ser(0x0E, 0, 2), "{SO}");
    EXPECT_EQ(ser(0x0F, 0, 0), "{SI}");
    EXPECT_EQ(ser(0x90, 0, 2), "");
    EXPECT_EQ(ser(0x91, 0, 3), "");
    EXPECT_EQ(ser(0x90, 0, 1), "{90H}");
    EXPECT_EQ(ser(0x91, 0, 0), "{91H}");
}

TEST(SerKey, TheTerminalsModifiersSwitchAndWrap)
{
    struct Case {
        std::uint8_t on, off;
        std::uint32_t skeys;
        bool ctrl;
    } cases[] = {
        {0x1C, 0x1D, 1, true},  {0x1E, 0x1F, 1, false}, {0x8E, 0x8F, 2, true},
        {0x8C, 0x8D, 2, false}, {0x1C, 0x1D, 3, true},  {0x8C, 0x8D, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.on) << " " << c.skeys);
        SerialModifiers m;
        EXPECT_EQ(serkey_text(c.on, 0, c.skeys, m), "");
        EXPECT_EQ(c.ctrl ? m.serial_ctrl_on : m.serial_alt_on, 1);
        EXPECT_EQ(c.ctrl ? m.serial_alt_on : m.serial_ctrl_on, 0);
        const char* want = c.ctrl ? "{Ctrl A}" : "{Alt A}";
        // The state stays on over any number of bytes.
        EXPECT_EQ(serkey_text('A', 0, c.skeys, m), want);
        EXPECT_EQ(serkey_text('A', 0, c.skeys, m), want);
        EXPECT_EQ(serkey_text(c.off, 0, c.skeys, m), "");
        EXPECT_EQ(serkey_text('A', 0, c.skeys, m), "A");
    }
    // Both on: Ctrl first, whatever the order they came in.
    SerialModifiers m;
    serkey_text(0x1E, 3, 3, m);
    serkey_text(0x8E, 3, 3, m);
    EXPECT_EQ(serkey_text(0x96, 3, 3, m), "{Ctrl Alt {DEL}}");
    EXPECT_EQ(serkey_text(0x81, 3, 3, m), "{Ctrl Alt {F1}}");
    // A code that shows nothing is not wrapped.
    EXPECT_EQ(serkey_text(0x0E, 3, 3, m), "");
}

TEST(SerKey, ModifierCodesWithoutTheirEncodingAreOrdinary)
{
    SerialModifiers m;
    EXPECT_EQ(serkey_text(0x1C, 3, 0, m), "{FS}");
    EXPECT_EQ(serkey_text(0x1E, 3, 2, m), "{RS}");
    EXPECT_EQ(serkey_text(0x8E, 3, 1, m), "{8EH}");
    EXPECT_EQ(m.serial_ctrl_on + m.serial_alt_on, 0);
    EXPECT_EQ(serkey_text('A', 3, 0, m), "A");
}

// write_serkey and write_winkey use the monitor's settings and state.
class WriteKeys : public testing::Test {
protected:
    WriteKeys() { reset_monitor_state(); }
    std::vector<std::string> feed(const std::vector<std::uint8_t>& bytes)
    {
        MonitorLines lines;
        for (std::uint8_t b : bytes)
            write_serkey(lines, b);
        return lines.lines();
    }
};

TEST_F(WriteKeys, CtrlAThenAWithTheLowSpecialCodes)
{
    mon_com_setup.special_keys = 1;
    EXPECT_EQ(feed({0x1C, 0x41, 0x1D, 0x41}), (std::vector<std::string>{"{Ctrl A}A"}));
    EXPECT_EQ(monitor.serial_ctrl_on, 0);
    mon_com_setup.special_keys = 0;
    EXPECT_EQ(feed({0x1C, 0x41}), (std::vector<std::string>{"{FS}A"}));
    EXPECT_EQ(monitor.serial_ctrl_on, 0);
}

TEST_F(WriteKeys, TheTerminalsStateLastsFromByteToByte)
{
    feed({0x8C});
    EXPECT_EQ(monitor.serial_alt_on, 1);
    EXPECT_EQ(feed({'x'}), (std::vector<std::string>{"{Alt x}"}));
}

TEST_F(WriteKeys, DefaultsReadDc1AndDc3AsFunctionKeys)
{
    EXPECT_EQ(feed({0x11, 0x13}), (std::vector<std::string>{"{F1}{F3}"}));
    mon_com_setup.func_keys = 2;
    EXPECT_EQ(feed({0x11, 0x13, 0x8A, 0x1A}), (std::vector<std::string>{"{DC1}{DC3}{F10}{SUB}"}));
}

TEST_F(WriteKeys, WinKeysWithAndWithoutText)
{
    MonitorLines lines;
    write_winkey(lines, 144, false, false, false, false);
    EXPECT_TRUE(lines.empty());
    write_winkey(lines, 115, false, true, false, false);
    write_winkey(lines, '2', true, false, false, false);
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"{Alt {F4}}@"}));
    // Enter is a {CR}: with translate CR it ends the line.
    write_winkey(lines, 13, false, false, true, false);
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{"{Alt {F4}}@{Ctrl {CR}}", ""}));
}

} // namespace
} // namespace kovra
