#include "setup/setup_dialog_table.h"

#include "common/commands.h"

#include <utility>

namespace kovra {

namespace {

using S = SETUP_OPTIONS;
using Entries = std::vector<std::string>;

// The option's name and its member, written once.
#define OPT(name) #name, &S::name

// What every control has: its kind, its label and the option it sets.
SetupControl control(SetupControlKind kind, const char* label, const char* option)
{
    SetupControl c;
    c.kind = kind;
    c.label = label;
    c.option = option;
    return c;
}

SetupControl flag(const char* label, const char* option, std::uint8_t S::*m, int bit)
{
    SetupControl c = control(SetupControlKind::flag_bit, label, option);
    c.byte = m;
    c.bit = bit;
    return c;
}

SetupControl check(const char* label, const char* option, std::uint8_t S::*m)
{
    SetupControl c = control(SetupControlKind::check, label, option);
    c.byte = m;
    return c;
}

SetupControl list(const char* label, const char* option, std::uint8_t S::*m, Entries entries)
{
    SetupControl c = control(SetupControlKind::list, label, option);
    c.byte = m;
    c.entries = std::move(entries);
    return c;
}

SetupControl radio(const char* label, const char* option, std::uint8_t S::*m, Entries entries)
{
    SetupControl c = list(label, option, m, std::move(entries));
    c.kind = SetupControlKind::radio;
    return c;
}

SetupControl number(const char* label, const char* option, std::uint8_t S::*m, NumberFieldSpec desc)
{
    SetupControl c = control(SetupControlKind::number, label, option);
    c.byte = m;
    c.number = desc;
    return c;
}

enum class Notation { none, normalised, with_menu };

SetupControl text(const char* label, const char* option, std::string S::*m, std::size_t max_chars,
                  SetupTextForm form, Notation notation)
{
    SetupControl c = control(SetupControlKind::text, label, option);
    c.text = m;
    c.max_chars = max_chars;
    c.form = form;
    c.normalise = notation != Notation::none;
    c.special_menu = notation == Notation::with_menu;
    return c;
}

// The number-field kinds of the dialogs.
constexpr NumberFieldSpec tenths_beep{NumberDisplay::tenths, 1, 0, 99, AtLimit::beep, false};
constexpr NumberFieldSpec tenths_wrap{NumberDisplay::tenths, 1, 0, 99, AtLimit::wrap, false};
constexpr NumberFieldSpec fixed_size{NumberDisplay::decimal, 2, 0, 60, AtLimit::beep, false};
constexpr NumberFieldSpec strip{NumberDisplay::decimal, 1, 0, 30, AtLimit::beep, false};
constexpr NumberFieldSpec user_term{NumberDisplay::hex_h, 1, 0, 249, AtLimit::beep, true};
constexpr NumberFieldSpec laser_timeout{NumberDisplay::seconds_off, 1, 0, 9, AtLimit::beep, false};
constexpr NumberFieldSpec read_verify{NumberDisplay::decimal, 1, 0, 9, AtLimit::wrap, false};
constexpr NumberFieldSpec char_delay{NumberDisplay::ms2, 1, 0, 99, AtLimit::wrap, false};
constexpr NumberFieldSpec off_time{NumberDisplay::minutes_off, 1, 0, 60, AtLimit::beep, false};
constexpr NumberFieldSpec contrast{NumberDisplay::decimal, 1, 0, 99, AtLimit::beep, false};

struct Box {
    const char* label;
    int bit;
};

SetupDialogSpec flags_dialog(int command, const char* title, const char* handler,
                             const char* option, std::uint8_t S::*m, std::vector<Box> boxes)
{
    SetupDialogSpec d{command, title, handler, {}, 0};
    for (const Box& b : boxes)
        d.controls.push_back(flag(b.label, option, m, b.bit));
    return d;
}

std::vector<SetupDialogSpec> build()
{
    std::vector<SetupDialogSpec> all;

    {
        SetupDialogSpec d{cmd_non_portable_mode, "Non Portable Mode", "NONPORTPROC", {}, 0};
        SetupControl r = radio("", OPT(DEFMODE), {"Keyboard Wedge", "RS232 Serial"});
        r.first_unless_one = true;
        d.controls.push_back(r);
        all.push_back(d);
    }
    all.push_back(
        {cmd_keyboard_wedge,
         "Keyboard Wedge Setup",
         "KEYBOARDWEDGEPROC",
         {list("Type", OPT(PCTYPEID), {"IBM PC/XT", "IBM AT", "PS/2 25", "PS/2 OTHER"}),
          list("Version", OPT(KBDTYPE), {"USA", "FRENCH", "GERMAN", "ITALIAN", "UNIVERSAL"}),
          list("Output", OPT(KBDSPD), {"FASTEST", "FAST", "SLOW", "SLOWEST"}),
          check("Auto Caps", OPT(AUTOD)), check("Caps Lock", OPT(CAPLCK)),
          check("Num Lock", OPT(NUMLCK)), check("Scan Code set #3", OPT(SCAN3))},
         0});

    all.push_back(flags_dialog(cmd_code39, "Code 39 Options", "CODE39PROC", OPT(C39FLAGS),
                               {{"Allow Decode", 0},
                                {"Full ASCII", 3},
                                {"Check Digit", 1},
                                {"Send Check", 2},
                                {"Concatenate", 4}}));
    all.push_back(flags_dialog(cmd_upc, "UPC Options", "UPCPROC", OPT(UPCFLAGS),
                               {{"Allow Decode", 0},
                                {"Expand UPCE", 5},
                                {"Expand UPCA", 6},
                                {"UPCA #System", 1},
                                {"UPCE #System", 2},
                                {"UPCA Check Digit", 3},
                                {"UPCE Check Digit", 4}}));
    all.push_back(flags_dialog(cmd_ean, "EAN Options", "EANPROC", OPT(EANFLAGS),
                               {{"Allow Decode", 0},
                                {"EAN8 Zero Fill", 5},
                                {"EAN13 Country Code", 1},
                                {"EAN8 Country Code", 2},
                                {"EAN13 Check Digit", 3},
                                {"EAN8 Check Digit", 4},
                                {"ISBN Number Convert", 6}}));
    all.push_back(flags_dialog(cmd_upc_ean_addons, "UPC/EAN Addon Options", "SUPPROC",
                               OPT(SUPFLAGS),
                               {{"Allow Decode", 0},
                                {"2 Digit", 1},
                                {"5 Digit", 2},
                                {"UPC Supplement", 3},
                                {"EAN Supplement", 4},
                                {"Bookland Supplement", 5},
                                {"Send Space", 6}}));
    {
        SetupDialogSpec d =
            flags_dialog(cmd_i2of5, "Interleaved 2 of 5 Options", "I2OF5PROC", OPT(I25FLAGS),
                         {{"Allow Decode", 0},
                          {"USS Check Digit", 1},
                          {"OPCC Check Digit", 3},
                          {"Send Check", 2},
                          {"Fixed Size", 4}});
        // The two check-digit methods exclude each other.
        d.controls[1].excludes = 2;
        d.controls[2].excludes = 1;
        d.controls.push_back(number("Fixed Size 1:", OPT(I25_FL_1), fixed_size));
        d.controls.push_back(number("Fixed Size 2:", OPT(I25_FL_2), fixed_size));
        d.controls.push_back(number("Fixed Size 3:", OPT(I25_FL_3), fixed_size));
        all.push_back(d);
    }
    all.push_back(flags_dialog(
        cmd_codabar, "Codabar Options", "CODABARPROC", OPT(CDBRFLAGS),
        {{"Allow Decode", 0}, {"Start/Stop", 2}, {"CLSI Format", 3}, {"CLSI Check Digit", 4}}));
    all.push_back(flags_dialog(cmd_code128, "Code 128 Options", "CODE128PROC", OPT(C128FLAGS),
                               {{"Allow Decode", 0}, {"UCC Verify", 1}, {"Send Mod 10", 2}}));
    all.push_back(flags_dialog(cmd_code93, "Code 93 Options", "CODE93PROC", OPT(C93FLAGS),
                               {{"Allow Decode", 0}, {"Concatenate", 4}}));
    all.push_back(flags_dialog(cmd_msi_plessey, "MSI/PLESSEY Options", "MSIPLESSEYPROC",
                               OPT(MSIFLAGS),
                               {{"Allow Decode", 0},
                                {"2 Check Digit", 1},
                                {"Mod 11 Check Digit", 2},
                                {"Send Check 1", 3},
                                {"Send Check 2", 4},
                                {"ISBN", 5}}));
    all.push_back(flags_dialog(
        cmd_code11, "Code11 Options", "CODE11PROC", OPT(C11FLAGS),
        {{"Allow Decode", 0}, {"2 Check Digit", 1}, {"Send Check 1", 3}, {"Send Check 2", 4}}));

    all.push_back(
        {cmd_termination_char,
         "Term Char Options",
         "TERMCHARPROC",
         {list("Termination Character", OPT(BTERM), {"NONE", "TAB", "CR", "LF", "CR+LF", "USER"}),
          number("User Termination:", OPT(USRTERM), user_term),
          check("Termination Overide", OPT(BARONLY))},
         0});
    all.push_back({cmd_preamble_postamble,
                   "Preamble/Postamble Options",
                   "PRE_POST_AMBLEPROC",
                   {text("Preamble:", OPT(PREAMBLEB), PREAMBLEB_capacity - 1,
                         SetupTextForm::notation, Notation::with_menu),
                    number("Preamble Send Delay:", OPT(PREAMBLEBD), tenths_beep),
                    text("Postamble:", OPT(POSTAMBLEB), POSTAMBLEB_capacity - 1,
                         SetupTextForm::notation, Notation::with_menu),
                    number("Postamble Send Delay:", OPT(POSTAMBLEBD), tenths_beep)},
                   0});
    all.push_back({cmd_bar_code_edit,
                   "Bar Code Edit Options",
                   "BAREDITPROC",
                   {check("Editing", OPT(BEDIT)), check("Space Strip", OPT(SPCSTRP)),
                    list("Code", OPT(EDITTYPE),
                         {"CODE 39", "UPC-A", "UPC-E", "EAN-13", "EAN-8", "I 2 OF 5", "CODABAR",
                          "CODE 128", "CODE 93", "MSI", "CODE 11", "ALL"}),
                    number("Leading Strip:", OPT(LSTRIP), strip),
                    number("Trailing Strip:", OPT(TSTRIP), strip)},
                   0});
    all.push_back({cmd_bar_code_beeper,
                   "Bar Code Beep Options",
                   "BARBEEPPROC",
                   {list("Tone", OPT(BEEPTN), {"NONE", "LOW", "MEDIUM", "HIGH"}),
                    list("Length", OPT(BEEPTM), {"SHORTEST", "SHORT", "LONG", "LONGEST"})},
                   0});
    all.push_back(
        {cmd_laser_ccd,
         "Laser/CCD Options",
         "LASERCCDPROC",
         {radio("Trigger Mode", OPT(TRIGGER_MODE), {"Trigger", "Pulse", "Continuous", "Blink"}),
          number("Timeout:", OPT(LSRTIME), laser_timeout),
          number("Read Delay:", OPT(READDLY), tenths_beep)},
         0});
    all.push_back({cmd_other_bar_code,
                   "Other Options",
                   "BAROTHERPROC",
                   {check("Bar Code ID", OPT(CODEID)), check("Duplicate Reads", OPT(LIDENT)),
                    check("F1-F10 Keys", OPT(FKEYS)), check("Special Keys", OPT(SPCLKEY)),
                    number("Read Verify #:", OPT(REREAD), read_verify)},
                   0});

    all.push_back(
        {cmd_portable_communications,
         "Communications Setup",
         "TRANSMITPROC",
         {list("Protocol", OPT(PROTOCOLX), {"NONE", "XMODEM"}),
          list("Flow Control", OPT(FLOW_CONTROL), {"NONE", "XON/XOFF", "RTS/CTS"}),
          list("Data", OPT(XMITDMODE), {"MENU", "SEND ALL"}),
          list("Mode", OPT(XMITMODE), {"MENU", "KBD WEDGE", "RS232 PORT", "MODEM"}),
          list("Baud Rate", OPT(BAUDRATEX),
               {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600"}),
          list("Parity", OPT(PARITYX), {"NONE", "ODD", "EVEN"}),
          list("Data Bits", OPT(DATABX), {"8", "7"}), list("Stop Bits", OPT(STPBITSX), {"1", "2"}),
          number("Char Delay", OPT(SERTIMEX), char_delay),
          list("Dialing:", OPT(DIALMOD), {"TONE", "PULSE"}),
          text("Phone Number:", OPT(PHONENUM), PHONENUM_capacity - 1, SetupTextForm::as_typed,
               Notation::none),
          text("Modem Init:", OPT(MODEMINIT), MODEMINIT_capacity - 1, SetupTextForm::notation,
               Notation::normalised),
          check("Modem Time Out", OPT(MDMTIMOUT)),
          text("SOT Text:", OPT(SOT_TEXT), SOT_TEXT_capacity - 1, SetupTextForm::decoded,
               Notation::with_menu),
          number("SOT Delay:", OPT(SOT_DELAY), tenths_wrap),
          text("EOT Text:", OPT(EOT_TEXT), EOT_TEXT_capacity - 1, SetupTextForm::decoded,
               Notation::with_menu),
          number("EOT Delay:", OPT(EOT_DELAY), tenths_wrap),
          // The terminal's serial format and duplex have no place in the
          // classic layout; they are offered last so they can be set at all
          // and OK no longer forces them to 0.
          list("Format", OPT(SERFMTX), {"ASCII", "PCSCAN"}),
          list("Duplex", OPT(SERDUPX), {"HALF", "FULL"})},
         9});
    all.push_back(
        {cmd_other_setup,
         "Other Setup",
         "OTHERPROC",
         {check("Password", OPT(PASSWD)), check("Auto Input", OPT(AUTOI)),
          check("Auto Save", OPT(AUTOF)), check("Overwrite", OPT(OVERW)),
          check("Halt On Error", OPT(USRHALT)), check("Wedge Keypad", OPT(WEJKBD)),
          check("Keypad Beep", OPT(key_click_flag)), number("Timeout:", OPT(OFFTIME), off_time),
          number("View Delay:", OPT(DSPDLY), tenths_beep),
          number("LCD Contrast:", OPT(lcd_contrast), contrast),
          list("Left Trigger:", OPT(LTRIGGER), {"NONE", "ALPHA", "LASER"}),
          list("Right Trigger:", OPT(RTRIGGER), {"NONE", "ALPHA", "LASER"})},
         7});
    return all;
}

#undef OPT

} // namespace

const std::vector<SetupDialogSpec>& setup_dialogs()
{
    static const std::vector<SetupDialogSpec> table = build();
    return table;
}

const SetupDialogSpec* find_setup_dialog(int command)
{
    for (const SetupDialogSpec& d : setup_dialogs())
        if (d.command == command)
            return &d;
    return nullptr;
}

const SetupDialogSpec* find_setup_dialog(const std::string& handler)
{
    for (const SetupDialogSpec& d : setup_dialogs())
        if (d.handler == handler)
            return &d;
    return nullptr;
}

} // namespace kovra
