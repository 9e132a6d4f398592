#include "convert/compressed_field.h"

namespace kovra {

namespace {

enum class FieldKind { empty, single, plain, packed };

FieldKind kind_of(std::uint8_t status)
{
    switch (status >> 5) {
    case 0b111:
        return FieldKind::empty;
    case 0b011:
        return FieldKind::single;
    case 0b100:
        return FieldKind::plain;
    case 0b101:
        return status == 0xA0 ? FieldKind::plain : FieldKind::single;
    default:
        return FieldKind::packed;
    }
}

// Whether the field's data count sits in a length byte after the status.
bool has_length_byte(std::uint8_t status)
{
    const FieldKind kind = kind_of(status);
    if (kind == FieldKind::plain)
        return status == 0xA0;
    return kind == FieldKind::packed && (status & 0x10) != 0;
}

// The number of data bytes the field states; 0 for the kinds without data.
std::size_t stated_data_count(const COMPRESSED_FIELD& field)
{
    if (field.size == 0)
        return 0;
    const std::uint8_t status = field.bytes[0];
    switch (kind_of(status)) {
    case FieldKind::empty:
    case FieldKind::single:
        return 0;
    case FieldKind::plain:
        if (status != 0xA0)
            return status & 0x1F;
        break;
    case FieldKind::packed:
        if ((status & 0x10) == 0)
            return status & 0x0F;
        break;
    }
    return field.size >= 2 ? field.bytes[1] : 0;
}

std::size_t header_size(const COMPRESSED_FIELD& field)
{
    if (field.size == 0)
        return 0;
    return has_length_byte(field.bytes[0]) ? 2 : 1;
}

int start_table(std::uint8_t status)
{
    switch (status >> 5) {
    case 0b000:
        return 1;
    case 0b001:
        return 3;
    case 0b010:
        return 2;
    default:
        return 5; // 0b110, the only other packed kind
    }
}

// Appends one character unless the capacity is reached; false once full.
bool append(std::string* text, std::size_t& produced, std::size_t capacity, std::uint8_t c)
{
    if (produced >= capacity)
        return false;
    if (text)
        text->push_back(static_cast<char>(c));
    ++produced;
    return true;
}

unsigned read_code(const std::uint8_t* data, std::size_t bit, int width)
{
    std::uint8_t code[2] = {0, 0};
    copy_bits(code, 16 - static_cast<std::size_t>(width), data, bit,
              static_cast<std::size_t>(width));
    return (unsigned{code[0]} << 8) | code[1];
}

} // namespace

int read_compressed_field(LUVAN_FILE& file, COMPRESSED_FIELD& field)
{
    field.size = 0;
    if (file.at_end())
        return -1;
    const std::uint8_t status = file.data[file.pos++];
    field.bytes[field.size++] = status;

    const FieldKind kind = kind_of(status);
    if (kind == FieldKind::empty)
        return 1;
    if (kind == FieldKind::single) {
        field.bytes[field.size++] = status;
        return 2;
    }

    std::size_t count = 0;
    if (has_length_byte(status)) {
        if (file.at_end())
            return -1;
        const std::uint8_t length = file.data[file.pos++];
        if (length > compressed_field_max_data) {
            // Outside the format: nothing after it can be told apart from
            // garbage, so the rest of the file reads as its end.
            file.pos = file.data.size();
            field.size = 0;
            return -1;
        }
        field.bytes[field.size++] = length;
        count = length;
    } else {
        count = kind == FieldKind::plain ? (status & 0x1F) : (status & 0x0F);
    }

    const std::size_t n = count < file.remaining() ? count : file.remaining();
    for (std::size_t i = 0; i < n; ++i)
        field.bytes[field.size++] = file.data[file.pos++];
    return static_cast<int>(n);
}

bool field_is_complete(const COMPRESSED_FIELD& field)
{
    if (field.size == 0)
        return false;
    const std::size_t header = header_size(field);
    if (field.size < header)
        return false;
    const FieldKind kind = kind_of(field.bytes[0]);
    if (kind == FieldKind::single)
        return field.size == 2;
    return field.size - header == stated_data_count(field);
}

std::uint16_t decompress_string(std::string* text, const COMPRESSED_FIELD& field,
                                std::size_t capacity)
{
    if (text)
        text->clear();
    if (field.size == 0)
        return 1;
    const std::uint8_t status = field.bytes[0];
    const FieldKind kind = kind_of(status);
    std::size_t produced = 0;

    if (kind == FieldKind::empty)
        return 2;
    if (kind == FieldKind::single) {
        append(text, produced, capacity, expand_char(0, status));
        return 2;
    }

    // Only the bytes actually held count: a field cut short by the end of
    // the file decodes to what could be read.
    const std::size_t header = header_size(field);
    const std::size_t held = field.size > header ? field.size - header : 0;
    const std::size_t stated = stated_data_count(field);
    std::size_t n = held < stated ? held : stated;
    if (n > compressed_field_max_data)
        n = compressed_field_max_data;
    const std::uint8_t* data = field.bytes.data() + header;

    if (kind == FieldKind::plain) {
        for (std::size_t i = 0; i < n; ++i)
            if (!append(text, produced, capacity, data[i]))
                break;
        return static_cast<std::uint16_t>(produced + 1);
    }

    int table = start_table(status);
    const std::size_t budget = 8 * n;
    std::size_t bit = 0;
    while (budget - bit >= static_cast<std::size_t>(get_width(table))) {
        const unsigned code = read_code(data, bit, get_width(table));
        bit += static_cast<std::size_t>(get_width(table));
        if (const int to = is_switch_char(table, code)) {
            table = to;
            continue;
        }
        if (const int to = is_escape_char(table, code)) {
            const int width = get_width(to);
            if (budget - bit < static_cast<std::size_t>(width))
                break;
            const unsigned escaped = read_code(data, bit, width);
            bit += static_cast<std::size_t>(width);
            if (!append(text, produced, capacity, expand_char(to, escaped)))
                break;
            continue;
        }
        if (table == 5 && code == 127)
            continue;
        if (!append(text, produced, capacity, expand_char(table, code)))
            break;
    }
    return static_cast<std::uint16_t>(produced + 1);
}

bool read_string_data(LUVAN_FILE& file, std::string& text, std::size_t capacity)
{
    COMPRESSED_FIELD field;
    text.clear();
    if (read_compressed_field(file, field) < 0 || !field_is_complete(field))
        return false;
    decompress_string(&text, field, capacity);
    // The text is a terminated one for every reader: a zero byte ends it.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    if (!text.empty() &&
        (static_cast<std::uint8_t>(text[0]) == 0xFD || static_cast<std::uint8_t>(text[0]) == 0xFE))
        text.clear();
    return true;
}

int get_width(int table)
{
    switch (table) {
    case 0:
        return 8;
    case 1:
        return 4;
    case 2:
    case 3:
    case 4:
        return 5;
    case 5:
        return 7;
    default:
        return 0;
    }
}

void copy_bits(std::uint8_t* dest, std::size_t dest_bit, const std::uint8_t* src,
               std::size_t src_bit, std::size_t runlength)
{
    for (std::size_t i = 0; i < runlength; ++i) {
        const std::size_t s = src_bit + i;
        const std::size_t d = dest_bit + i;
        const bool set = (src[s / 8] >> (7 - s % 8)) & 1;
        const auto mask = static_cast<std::uint8_t>(1u << (7 - d % 8));
        if (set)
            dest[d / 8] = static_cast<std::uint8_t>(dest[d / 8] | mask);
        else
            dest[d / 8] = static_cast<std::uint8_t>(dest[d / 8] & ~mask);
    }
}

int is_switch_char(int table, unsigned code)
{
    switch (table) {
    case 1:
        return code == 12 ? 2 : code == 13 ? 3 : 0;
    case 2:
        return code == 28 ? 3 : code == 29 ? 1 : 0;
    case 3:
        return code == 28 ? 1 : code == 29 ? 2 : 0;
    default:
        return 0;
    }
}

int is_escape_char(int table, unsigned code)
{
    switch (table) {
    case 1:
        return code == 14 ? 4 : code == 15 ? 5 : 0;
    case 2:
    case 3:
        return code == 30 ? 4 : code == 31 ? 5 : 0;
    default:
        return 0;
    }
}

std::uint8_t expand_char(int table, unsigned code)
{
    switch (table) {
    case 0:
        if (code >= 0x60 && code <= 0x69)
            return static_cast<std::uint8_t>(code - 48);
        if (code >= 0x6A && code <= 0x7F)
            return static_cast<std::uint8_t>(code - 41);
        if (code >= 0xA1 && code <= 0xA4)
            return static_cast<std::uint8_t>(code - 74);
        if (code >= 0xA5 && code <= 0xBE)
            return static_cast<std::uint8_t>(code - 68);
        return code == 0xBF ? ' ' : 0;
    case 1:
        if (code <= 9)
            return static_cast<std::uint8_t>('0' + code);
        return code == 10 ? ' ' : code == 11 ? '.' : 0;
    case 2:
    case 3:
        if (code <= 25)
            return static_cast<std::uint8_t>((table == 2 ? 'a' : 'A') + code);
        return code == 26 ? ' ' : code == 27 ? '.' : 0;
    case 4:
        return code <= 31 ? static_cast<std::uint8_t>(code + 33) : 0;
    case 5:
        return code <= 127 ? static_cast<std::uint8_t>(code) : 0;
    default:
        return 0;
    }
}

} // namespace kovra
