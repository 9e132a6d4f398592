#pragma once
// The terminal setup held in memory: 68 one-byte options and six texts, with
// their defaults, and the setup file (.CFK) that stores them. The byte layout
// of the file is what the terminal itself is loaded with, so every offset
// below is binding.
//
// Setup file, numbers high byte first:
//   0   4   L, the number of bytes before the checksum (these four included)
//   4   1   the kind letter 'S'
//   5   68  the one-byte options at the offsets of setup_option_table
//   73  ..  PREAMBLEB, POSTAMBLEB, PHONENUM, MODEMINIT, SOT_TEXT, EOT_TEXT,
//           each its bytes and one zero byte
//   L   2   CRC-16 of bytes 0 .. L-1
// The defaults give L = 86 and an 88-byte file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kovra {

// Every option byte is unsigned and carried through files as it stands: a
// flag bit no dialog shows, or a value outside a dialog's list, is kept.
// Members are listed in file order (FLOW_CONTROL sits at offset 69, after
// lcd_contrast, not beside the other transmission options).
struct SETUP_OPTIONS {
    std::uint8_t C39FLAGS = 1;       // 5   Code 39 flag byte
    std::uint8_t UPCFLAGS = 31;      // 6   UPC flag byte
    std::uint8_t EANFLAGS = 31;      // 7   EAN flag byte
    std::uint8_t SUPFLAGS = 6;       // 8   UPC/EAN add-on flag byte
    std::uint8_t I25FLAGS = 1;       // 9   Interleaved 2 of 5 flag byte
    std::uint8_t I25_FL_1 = 6;       // 10  fixed size 1, 0 to 60, even
    std::uint8_t I25_FL_2 = 0;       // 11  fixed size 2
    std::uint8_t I25_FL_3 = 0;       // 12  fixed size 3
    std::uint8_t CDBRFLAGS = 1;      // 13  Codabar flag byte
    std::uint8_t C128FLAGS = 5;      // 14  Code 128 flag byte
    std::uint8_t C93FLAGS = 1;       // 15  Code 93 flag byte
    std::uint8_t MSIFLAGS = 0;       // 16  MSI/Plessey flag byte
    std::uint8_t C11FLAGS = 0;       // 17  Code 11 flag byte
    std::uint8_t BTERM = 2;          // 18  NONE TAB CR LF CR+LF USER
    std::uint8_t USRTERM = 0;        // 19  0..127, 140..155, 240..249
    std::uint8_t BARONLY = 0;        // 20  termination override, 0/1
    std::uint8_t PREAMBLEBD = 0;     // 21  tenths of a second, 0..99
    std::uint8_t POSTAMBLEBD = 0;    // 22  tenths of a second, 0..99
    std::uint8_t BEDIT = 0;          // 23  editing, 0/1
    std::uint8_t LSTRIP = 0;         // 24  leading strip, 0..30
    std::uint8_t TSTRIP = 0;         // 25  trailing strip, 0..30
    std::uint8_t SPCSTRP = 0;        // 26  space strip, 0/1
    std::uint8_t EDITTYPE = 11;      // 27  CODE 39 .. CODE 11, ALL (11)
    std::uint8_t BEEPTN = 2;         // 28  NONE LOW MEDIUM HIGH
    std::uint8_t BEEPTM = 1;         // 29  SHORTEST SHORT LONG LONGEST
    std::uint8_t LSRTIME = 3;        // 30  seconds, 0..9, 0 off
    std::uint8_t TRIGGER_MODE = 0;   // 31  Trigger Pulse Continuous Blink
    std::uint8_t READDLY = 10;       // 32  tenths of a second, 0..99
    std::uint8_t CODEID = 0;         // 33  bar code id, 0/1
    std::uint8_t LIDENT = 1;         // 34  duplicate reads, 0/1
    std::uint8_t FKEYS = 1;          // 35  F1-F10 keys, 0/1
    std::uint8_t SPCLKEY = 1;        // 36  special keys, 0/1
    std::uint8_t OFFTIME = 5;        // 37  minutes, 0..60, 0 off
    std::uint8_t PASSWD = 0;         // 38  password switch, 0/1
    std::uint8_t AUTOI = 0;          // 39  auto input, 0/1
    std::uint8_t AUTOF = 0;          // 40  auto save, 0/1
    std::uint8_t DSPDLY = 5;         // 41  view delay, tenths, 0..99
    std::uint8_t OVERW = 1;          // 42  overwrite, 0/1
    std::uint8_t USRHALT = 0;        // 43  halt on error, 0/1
    std::uint8_t WEJKBD = 0;         // 44  wedge keypad, 0/1
    std::uint8_t DEFMODE = 0;        // 45  Keyboard Wedge, RS232 Serial
    std::uint8_t PCTYPEID = 1;       // 46  IBM PC/XT, IBM AT, PS/2 25, PS/2 OTHER
    std::uint8_t KBDTYPE = 0;        // 47  USA FRENCH GERMAN ITALIAN UNIVERSAL
    std::uint8_t KBDSPD = 0;         // 48  FASTEST FAST SLOW SLOWEST
    std::uint8_t AUTOD = 1;          // 49  auto caps, 0/1
    std::uint8_t CAPLCK = 1;         // 50  caps lock, 0/1
    std::uint8_t NUMLCK = 0;         // 51  num lock, 0/1
    std::uint8_t SCAN3 = 0;          // 52  scan code set 3, 0/1
    std::uint8_t XMITDMODE = 0;      // 53  MENU, SEND ALL
    std::uint8_t XMITMODE = 0;       // 54  MENU, KBD WEDGE, RS232 PORT, MODEM
    std::uint8_t DIALMOD = 0;        // 55  TONE, PULSE
    std::uint8_t PROTOCOLX = 1;      // 56  NONE, XMODEM
    std::uint8_t SERFMTX = 0;        // 57  ASCII, PCSCAN
    std::uint8_t BAUDRATEX = 5;      // 58  300 600 1200 2400 4800 9600 19200 38400 57600
    std::uint8_t DATABX = 0;         // 59  8, 7
    std::uint8_t PARITYX = 0;        // 60  NONE ODD EVEN
    std::uint8_t STPBITSX = 0;       // 61  1, 2
    std::uint8_t SERTIMEX = 0;       // 62  char delay, ms, 0..99
    std::uint8_t SERDUPX = 1;        // 63  HALF, FULL
    std::uint8_t MDMTIMOUT = 0;      // 64  modem time out, 0/1
    std::uint8_t SOT_DELAY = 0;      // 65  tenths of a second, 0..99
    std::uint8_t EOT_DELAY = 0;      // 66  tenths of a second, 0..99
    std::uint8_t key_click_flag = 1; // 67 keypad beep, 0/1
    std::uint8_t lcd_contrast = 50;  // 68  0..99
    std::uint8_t FLOW_CONTROL = 2;   // 69  NONE, XON/XOFF, RTS/CTS
    std::uint8_t LTRIGGER = 2;       // 70  NONE, ALPHA, LASER
    std::uint8_t RTRIGGER = 2;       // 71  as LTRIGGER
    std::uint8_t REREAD = 0;         // 72  read verify count, 0..9

    // Texts in stored form, without their terminating zero byte. Each holds at
    // most its capacity less one byte (see setup_text_table) and never a zero
    // byte. PREAMBLEB, POSTAMBLEB and MODEMINIT hold the slash-hex notation as
    // typed; SOT_TEXT and EOT_TEXT hold the decoded bytes (key code 0 as 255);
    // PHONENUM holds the digits as typed.
    std::string PREAMBLEB;             // capacity 33
    std::string POSTAMBLEB;            // capacity 33
    std::string PHONENUM;              // capacity 30
    std::string MODEMINIT = "AT&F&C1"; // capacity 100
    std::string SOT_TEXT;              // capacity 251
    std::string EOT_TEXT;              // capacity 251
};

// The one setup in memory, from start to exit.
extern SETUP_OPTIONS setup;

// File layout.
constexpr std::size_t setup_kind_offset = 4;
constexpr char setup_kind_letter = 'S';
constexpr std::size_t setup_options_offset = 5;
constexpr std::size_t setup_option_count = 68;
constexpr std::size_t setup_texts_offset = setup_options_offset + setup_option_count; // 73

// Capacities of the texts, terminating zero byte included.
constexpr std::size_t PREAMBLEB_capacity = 33;
constexpr std::size_t POSTAMBLEB_capacity = 33;
constexpr std::size_t PHONENUM_capacity = 30;
constexpr std::size_t MODEMINIT_capacity = 100;
constexpr std::size_t SOT_TEXT_capacity = 251;
constexpr std::size_t EOT_TEXT_capacity = 251;

struct SETUP_OPTION {
    const char* name;           // "C39FLAGS", as the terminal names it
    std::size_t offset;         // position in the setup file, 5 .. 72
    std::uint8_t default_value; // the value reset_setups gives it
    std::uint8_t SETUP_OPTIONS::*member;
};

// The 68 one-byte options in file order (offsets 5, 6, ... 72).
extern const std::array<SETUP_OPTION, setup_option_count> setup_option_table;

// How a text is held in memory and in the file.
enum class SetupTextForm {
    notation, // the slash-hex notation exactly as typed (PREAMBLEB, POSTAMBLEB, MODEMINIT)
    as_typed, // plain characters as typed (PHONENUM)
    decoded,  // the bytes the notation stands for, 0 held as 255 (SOT_TEXT, EOT_TEXT)
};

struct SETUP_TEXT {
    const char* name;     // "PREAMBLEB"
    std::size_t capacity; // bytes, terminating zero included
    SetupTextForm form;
    const char* default_value;
    std::string SETUP_OPTIONS::*member;
};

// The six texts in file order.
extern const std::array<SETUP_TEXT, 6> setup_text_table;

// Puts every option and text at its default. Called at start and by Reset
// Setup.
void reset_setups();

// Writes the setup in memory to path: the image is built in memory, written
// to a temporary file in the same folder and renamed over path only after a
// complete, checked write, so a failed save leaves any old file as it was.
// A failure is reported to the user ("Cannot Save Setup File.\nFile Creation
// Error!", caption "Save File"). Returns true when the file was written;
// callers that only need the message may ignore it.
bool save_setup_file(const std::string& path);

// Loads a setup from path into memory. Returns 1 when a setup was loaded and
// its checksum holds; 0 when nothing was loaded (after a message where one is
// due); 255 after a failed checksum (the values read stay in effect); the
// hand-over's own result for a library (extraction cancelled or failed) or an
// older-model file. Only 1 counts as success. A library member is read from
// a temporary copy, deleted before the call returns.
int open_setup_file(const std::string& path);
// The same on the file's bytes, already read; path is what a library or an
// older-model file is handed over as.
int open_setup_bytes(const std::vector<std::uint8_t>& bytes, const std::string& path);

// The setup file image of the setup in memory (what save_setup_file writes),
// checksum included.
std::vector<std::uint8_t> setup_file_image();

} // namespace kovra
