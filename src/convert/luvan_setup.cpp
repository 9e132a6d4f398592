#include "convert/luvan_setup.h"

#include "convert/compressed_field.h"
#include "convert/luvan_frame.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"

#include <optional>
#include <vector>

namespace kovra {

namespace {

constexpr const char* open_caption = "Open File";

// Bit n (0 = least significant) of record byte b, as 0 or 1.
struct Record {
    LUVAN_SETUP_RECORD bytes;
    std::uint8_t at(std::size_t b) const { return bytes[b]; }
    std::uint8_t bit(std::size_t b, int n) const
    {
        return static_cast<std::uint8_t>((bytes[b] >> n) & 1);
    }
    // Bit `from` of byte b placed at bit `to` of a flag byte.
    std::uint8_t flag(std::size_t b, int from, int to) const
    {
        return static_cast<std::uint8_t>(bit(b, from) << to);
    }
    // The text whose length byte is at b, starting after it: at most
    // capacity - 1 bytes, ending early at a zero byte and at the record's
    // end. Zero bytes are never carried into a setup text.
    std::string text(std::size_t b, std::size_t capacity) const
    {
        std::string out;
        const std::size_t length = bytes[b];
        for (std::size_t i = b + 1; i < bytes.size() && out.size() < length; ++i) {
            if (bytes[i] == 0 || out.size() + 1 >= capacity)
                break;
            out.push_back(static_cast<char>(bytes[i]));
        }
        return out;
    }
};

} // namespace

void convert_luvan_setup_data(LUVAN_SETUP_RECORD record, SETUP_OPTIONS& s)
{
    const Record r{record};

    s.C39FLAGS =
        r.flag(0, 7, 0) | r.flag(32, 7, 3) | r.flag(32, 6, 1) | r.flag(32, 5, 2) | r.flag(32, 4, 4);
    s.UPCFLAGS = r.flag(0, 4, 0) | r.flag(33, 7, 1) | r.flag(33, 6, 3) | r.flag(33, 5, 2) |
                 r.flag(33, 4, 4) | r.flag(33, 3, 5) | r.flag(33, 2, 6);
    s.EANFLAGS = r.flag(0, 3, 0) | r.flag(33, 1, 5) | r.flag(33, 0, 1) | r.flag(34, 7, 3) |
                 r.flag(34, 6, 2) | r.flag(34, 5, 4) | r.flag(34, 0, 6);

    std::uint8_t addon_lengths = 0;
    if (r.bit(26, 7))
        addon_lengths = 0x38;
    else if (r.bit(26, 6))
        addon_lengths = 0x20;
    else if (r.bit(26, 5))
        addon_lengths = 0x10;
    else if (r.bit(26, 4))
        addon_lengths = 0x08;
    s.SUPFLAGS =
        r.flag(1, 6, 0) | r.flag(34, 4, 1) | r.flag(34, 3, 2) | r.flag(34, 1, 6) | addon_lengths;

    // The OPCC check digit (bit 7) excludes the USS one (bit 6).
    s.I25FLAGS = r.flag(0, 6, 0) | r.flag(36, 5, 2) | r.flag(36, 4, 4) |
                 (r.bit(36, 7) ? 0x08 : r.flag(36, 6, 1));
    s.I25_FL_1 = r.at(42);
    s.I25_FL_2 = r.at(43);
    s.I25_FL_3 = 0;
    s.CDBRFLAGS = r.flag(0, 5, 0) | r.flag(37, 7, 2) | r.flag(37, 6, 4) | r.flag(37, 5, 3);
    s.C128FLAGS = r.flag(0, 1, 0) | r.flag(38, 7, 1) | r.flag(38, 6, 2);
    s.C93FLAGS = r.flag(0, 2, 0) | r.flag(39, 7, 4);
    s.MSIFLAGS = r.flag(0, 0, 0) | r.flag(40, 7, 1) | r.flag(40, 6, 2) | r.flag(40, 5, 3) |
                 r.flag(40, 4, 4) | r.flag(40, 3, 5);
    s.C11FLAGS = r.flag(1, 7, 0) | r.flag(41, 7, 1) | r.flag(41, 6, 3) | r.flag(41, 5, 4);

    s.BTERM = r.at(124);
    s.USRTERM = r.at(25);
    s.BARONLY = r.bit(14, 4);
    s.PREAMBLEBD = r.at(45);
    s.POSTAMBLEBD = r.at(79);
    s.BEDIT = r.bit(2, 2);
    s.LSTRIP = r.at(115);
    s.TSTRIP = r.at(116);
    s.EDITTYPE = r.at(117);
    s.SPCSTRP = r.bit(14, 3);
    s.BEEPTN = static_cast<std::uint8_t>((r.at(1) >> 2) & 3);
    s.BEEPTM = static_cast<std::uint8_t>(r.at(1) & 3);
    s.LSRTIME = static_cast<std::uint8_t>(r.at(24) & 0x0F);

    const bool trigger_2 = r.bit(3, 2);
    const bool trigger_3 = r.bit(3, 3);
    s.TRIGGER_MODE = trigger_2 ? (trigger_3 ? 2 : 0) : (trigger_3 ? 3 : 1);

    s.READDLY = r.at(44);
    s.CODEID = r.bit(3, 5);
    s.FKEYS = r.bit(3, 4);
    s.LIDENT = r.bit(2, 1);
    s.SPCLKEY = r.bit(1, 5);
    s.CAPLCK = r.bit(1, 4);
    s.NUMLCK = r.bit(1, 0);
    s.OFFTIME = r.at(125);
    s.DSPDLY = r.at(31);
    s.PASSWD = r.bit(14, 0);
    s.AUTOI = r.bit(14, 5);
    s.AUTOF = (r.bit(14, 3) || r.bit(14, 5)) ? 1 : 0;
    s.OVERW = r.bit(15, 1);
    s.USRHALT = r.bit(15, 2);
    s.WEJKBD = r.bit(15, 4);
    s.DEFMODE = r.at(118) == 2 ? 1 : r.at(118);
    s.PCTYPEID = r.at(123);
    s.KBDTYPE = static_cast<std::uint8_t>(r.at(24) >> 4);
    s.KBDSPD = static_cast<std::uint8_t>(r.at(3) >> 6);
    s.AUTOD = r.bit(4, 5);
    s.SCAN3 = r.bit(4, 4);

    s.XMITDMODE = r.bit(13, 6);
    s.DIALMOD = r.bit(13, 7);
    s.SERFMTX = r.bit(13, 4);
    s.STPBITSX = r.bit(13, 5);
    s.SERDUPX = r.bit(13, 3);
    s.XMITMODE = r.at(126);
    s.BAUDRATEX = r.at(121);
    s.SERTIMEX = r.at(114);
    switch (r.at(122)) {
    case 1:
        s.PROTOCOLX = 0;    // NONE
        s.FLOW_CONTROL = 1; // XON/XOFF
        break;
    case 2:
        s.PROTOCOLX = 1;    // XMODEM
        s.FLOW_CONTROL = 0; // NONE
        break;
    default:
        s.PROTOCOLX = 0;
        s.FLOW_CONTROL = 0;
        break;
    }
    s.DATABX = r.bit(13, 0) ? 0 : 1;
    s.PARITYX = static_cast<std::uint8_t>((r.at(13) >> 1) & 3);
    if (s.PARITYX == 3) {
        prompts().message_box(
            "Marked Parity not supported on Kovra.\rChanging Option to No Parity.",
            "Luvan Setup Conversion", Icon::Information, Buttons::Ok);
        s.PARITYX = 0;
    }
    s.MDMTIMOUT = r.bit(15, 2);

    s.PREAMBLEB = r.text(46, PREAMBLEB_capacity);
    s.POSTAMBLEB = r.text(80, POSTAMBLEB_capacity);
    s.PHONENUM = r.text(127, PHONENUM_capacity);

    s.key_click_flag = 1;
    s.lcd_contrast = 50;
    s.LTRIGGER = 0;
    s.RTRIGGER = 0;
    s.REREAD = 0;
    s.MODEMINIT = "AT&F&C1";
}

void convert_luvan_setup_data(LUVAN_SETUP_RECORD record)
{
    convert_luvan_setup_data(record, setup);
}

int convert_luvan_setup_bytes(std::span<const std::uint8_t> bytes, SETUP_OPTIONS& out)
{
    LUVAN_FILE file{bytes};
    if (read_luvan_frame(file) != luvan_setup_kind || file.remaining() < luvan_setup_record_size) {
        prompts().message_box("Not a Valid Luvan Setup File!", open_caption, Icon::Exclamation,
                              Buttons::Ok);
        return 0;
    }
    // Converted into a copy: the setup changes only once the whole record
    // was there to convert.
    SETUP_OPTIONS converted = out;
    convert_luvan_setup_data(LUVAN_SETUP_RECORD(bytes.data() + file.pos, luvan_setup_record_size),
                             converted);
    out = std::move(converted);
    return 1;
}

int read_xmit_data(std::span<const std::uint8_t> bytes, SETUP_OPTIONS& out)
{
    out.SOT_TEXT.clear();
    out.EOT_TEXT.clear();
    out.SOT_DELAY = 0;
    out.EOT_DELAY = 0;
    if (!luvan_frame_length_matches(bytes))
        return 0;
    LUVAN_FILE file{bytes};
    if (read_luvan_frame(file) != luvan_transmit_kind) {
        prompts().message_box("Not a Valid Luvan Transmit File!", open_caption, Icon::Exclamation,
                              Buttons::Ok);
        return 0;
    }
    std::string sot_text, sot_delay, eot_text, eot_delay;
    if (!read_string_data(file, sot_text, SOT_TEXT_capacity - 1) ||
        !read_luvan_value(file, sot_delay) ||
        !read_string_data(file, eot_text, EOT_TEXT_capacity - 1) ||
        !read_luvan_value(file, eot_delay))
        return 0; // ends inside its fields: nothing is taken from it
    out.SOT_TEXT = std::move(sot_text);
    out.SOT_DELAY = luvan_delay_value(sot_delay);
    out.EOT_TEXT = std::move(eot_text);
    out.EOT_DELAY = luvan_delay_value(eot_delay);
    return 1;
}

int read_xmit_file(const std::string& path, SETUP_OPTIONS& out)
{
    const std::optional<std::vector<std::uint8_t>> bytes = read_whole_file(path);
    if (!bytes) {
        out.SOT_TEXT.clear();
        out.EOT_TEXT.clear();
        out.SOT_DELAY = 0;
        out.EOT_DELAY = 0;
        return 0;
    }
    return read_xmit_data(*bytes, out);
}

int read_xmit_file(const std::string& path)
{
    return read_xmit_file(path, setup);
}

std::string luvan_transmit_path(const std::string& setup_path)
{
    const std::size_t slash = setup_path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t point = setup_path.find('.', name);
    return setup_path.substr(0, point) + ".XMT";
}

int open_luvan_setup_file(const std::string& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = read_whole_file(path);
    if (!bytes) {
        prompts().message_box("Cannot Open Setup File!", open_caption, Icon::Exclamation,
                              Buttons::Ok);
        return 0;
    }
    SETUP_OPTIONS converted = setup;
    if (convert_luvan_setup_bytes(*bytes, converted) != 1)
        return 0;

    // Files copied from the older terminal's system often come in lower
    // case; the transmit file is taken in either spelling.
    std::string transmit = luvan_transmit_path(path);
    if (!read_whole_file(transmit)) {
        std::string lower = transmit.substr(0, transmit.size() - 4) + ".xmt";
        if (read_whole_file(lower))
            transmit = std::move(lower);
    }
    read_xmit_file(transmit, converted);
    setup = std::move(converted);
    return 1;
}

} // namespace kovra
