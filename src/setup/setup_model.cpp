#include "setup/setup_model.h"

#include "platform/prompts.h"

namespace kovra {

SETUP_OPTIONS setup;

// The defaults here repeat the member initialisers of SETUP_OPTIONS on
// purpose: the tests compare the two, so a slip in either shows.
const std::array<SETUP_OPTION, setup_option_count> setup_option_table = {{
    {"C39FLAGS", 5, 1, &SETUP_OPTIONS::C39FLAGS},
    {"UPCFLAGS", 6, 31, &SETUP_OPTIONS::UPCFLAGS},
    {"EANFLAGS", 7, 31, &SETUP_OPTIONS::EANFLAGS},
    {"SUPFLAGS", 8, 6, &SETUP_OPTIONS::SUPFLAGS},
    {"I25FLAGS", 9, 1, &SETUP_OPTIONS::I25FLAGS},
    {"I25_FL_1", 10, 6, &SETUP_OPTIONS::I25_FL_1},
    {"I25_FL_2", 11, 0, &SETUP_OPTIONS::I25_FL_2},
    {"I25_FL_3", 12, 0, &SETUP_OPTIONS::I25_FL_3},
    {"CDBRFLAGS", 13, 1, &SETUP_OPTIONS::CDBRFLAGS},
    {"C128FLAGS", 14, 5, &SETUP_OPTIONS::C128FLAGS},
    {"C93FLAGS", 15, 1, &SETUP_OPTIONS::C93FLAGS},
    {"MSIFLAGS", 16, 0, &SETUP_OPTIONS::MSIFLAGS},
    {"C11FLAGS", 17, 0, &SETUP_OPTIONS::C11FLAGS},
    {"BTERM", 18, 2, &SETUP_OPTIONS::BTERM},
    {"USRTERM", 19, 0, &SETUP_OPTIONS::USRTERM},
    {"BARONLY", 20, 0, &SETUP_OPTIONS::BARONLY},
    {"PREAMBLEBD", 21, 0, &SETUP_OPTIONS::PREAMBLEBD},
    {"POSTAMBLEBD", 22, 0, &SETUP_OPTIONS::POSTAMBLEBD},
    {"BEDIT", 23, 0, &SETUP_OPTIONS::BEDIT},
    {"LSTRIP", 24, 0, &SETUP_OPTIONS::LSTRIP},
    {"TSTRIP", 25, 0, &SETUP_OPTIONS::TSTRIP},
    {"SPCSTRP", 26, 0, &SETUP_OPTIONS::SPCSTRP},
    {"EDITTYPE", 27, 11, &SETUP_OPTIONS::EDITTYPE},
    {"BEEPTN", 28, 2, &SETUP_OPTIONS::BEEPTN},
    {"BEEPTM", 29, 1, &SETUP_OPTIONS::BEEPTM},
    {"LSRTIME", 30, 3, &SETUP_OPTIONS::LSRTIME},
    {"TRIGGER_MODE", 31, 0, &SETUP_OPTIONS::TRIGGER_MODE},
    {"READDLY", 32, 10, &SETUP_OPTIONS::READDLY},
    {"CODEID", 33, 0, &SETUP_OPTIONS::CODEID},
    {"LIDENT", 34, 1, &SETUP_OPTIONS::LIDENT},
    {"FKEYS", 35, 1, &SETUP_OPTIONS::FKEYS},
    {"SPCLKEY", 36, 1, &SETUP_OPTIONS::SPCLKEY},
    {"OFFTIME", 37, 5, &SETUP_OPTIONS::OFFTIME},
    {"PASSWD", 38, 0, &SETUP_OPTIONS::PASSWD},
    {"AUTOI", 39, 0, &SETUP_OPTIONS::AUTOI},
    {"AUTOF", 40, 0, &SETUP_OPTIONS::AUTOF},
    {"DSPDLY", 41, 5, &SETUP_OPTIONS::DSPDLY},
    {"OVERW", 42, 1, &SETUP_OPTIONS::OVERW},
    {"USRHALT", 43, 0, &SETUP_OPTIONS::USRHALT},
    {"WEJKBD", 44, 0, &SETUP_OPTIONS::WEJKBD},
    {"DEFMODE", 45, 0, &SETUP_OPTIONS::DEFMODE},
    {"PCTYPEID", 46, 1, &SETUP_OPTIONS::PCTYPEID},
    {"KBDTYPE", 47, 0, &SETUP_OPTIONS::KBDTYPE},
    {"KBDSPD", 48, 0, &SETUP_OPTIONS::KBDSPD},
    {"AUTOD", 49, 1, &SETUP_OPTIONS::AUTOD},
    {"CAPLCK", 50, 1, &SETUP_OPTIONS::CAPLCK},
    {"NUMLCK", 51, 0, &SETUP_OPTIONS::NUMLCK},
    {"SCAN3", 52, 0, &SETUP_OPTIONS::SCAN3},
    {"XMITDMODE", 53, 0, &SETUP_OPTIONS::XMITDMODE},
    {"XMITMODE", 54, 0, &SETUP_OPTIONS::XMITMODE},
    {"DIALMOD", 55, 0, &SETUP_OPTIONS::DIALMOD},
    {"PROTOCOLX", 56, 1, &SETUP_OPTIONS::PROTOCOLX},
    {"SERFMTX", 57, 0, &SETUP_OPTIONS::SERFMTX},
    {"BAUDRATEX", 58, 5, &SETUP_OPTIONS::BAUDRATEX},
    {"DATABX", 59, 0, &SETUP_OPTIONS::DATABX},
    {"PARITYX", 60, 0, &SETUP_OPTIONS::PARITYX},
    {"STPBITSX", 61, 0, &SETUP_OPTIONS::STPBITSX},
    {"SERTIMEX", 62, 0, &SETUP_OPTIONS::SERTIMEX},
    {"SERDUPX", 63, 1, &SETUP_OPTIONS::SERDUPX},
    {"MDMTIMOUT", 64, 0, &SETUP_OPTIONS::MDMTIMOUT},
    {"SOT_DELAY", 65, 0, &SETUP_OPTIONS::SOT_DELAY},
    {"EOT_DELAY", 66, 0, &SETUP_OPTIONS::EOT_DELAY},
    {"key_click_flag", 67, 1, &SETUP_OPTIONS::key_click_flag},
    {"lcd_contrast", 68, 50, &SETUP_OPTIONS::lcd_contrast},
    {"FLOW_CONTROL", 69, 2, &SETUP_OPTIONS::FLOW_CONTROL},
    {"LTRIGGER", 70, 2, &SETUP_OPTIONS::LTRIGGER},
    {"RTRIGGER", 71, 2, &SETUP_OPTIONS::RTRIGGER},
    {"REREAD", 72, 0, &SETUP_OPTIONS::REREAD},
}};

const std::array<SETUP_TEXT, 6> setup_text_table = {{
    {"PREAMBLEB", PREAMBLEB_capacity, SetupTextForm::notation, "", &SETUP_OPTIONS::PREAMBLEB},
    {"POSTAMBLEB", POSTAMBLEB_capacity, SetupTextForm::notation, "", &SETUP_OPTIONS::POSTAMBLEB},
    {"PHONENUM", PHONENUM_capacity, SetupTextForm::as_typed, "", &SETUP_OPTIONS::PHONENUM},
    {"MODEMINIT", MODEMINIT_capacity, SetupTextForm::notation, "AT&F&C1",
     &SETUP_OPTIONS::MODEMINIT},
    {"SOT_TEXT", SOT_TEXT_capacity, SetupTextForm::decoded, "", &SETUP_OPTIONS::SOT_TEXT},
    {"EOT_TEXT", EOT_TEXT_capacity, SetupTextForm::decoded, "", &SETUP_OPTIONS::EOT_TEXT},
}};

void reset_setups()
{
    for (const SETUP_OPTION& option : setup_option_table) {
        setup.*option.member = option.default_value;
    }
    for (const SETUP_TEXT& text : setup_text_table) {
        setup.*text.member = text.default_value;
    }
}

} // namespace kovra
