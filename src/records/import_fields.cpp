// The import's shared pieces: its state, the choice made in advance, the
// splitting of a text line into fields and the cleaning of a field.

#include "records/record_import.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <algorithm>
#include <cstring>

namespace kovra {

RECORD_IMPORT_STATE record_import;

void reset_record_import_state()
{
    record_import.fd_table.clear();
    record_import.fd_table.shrink_to_fit();
    record_import.ascii_fields.clear();
    record_import.field_count = 0;
    record_import.dbase_record_length = 0;
    record_import.dbase_header_length = 0;
    record_import.dbase_fields_width = 0;
    record_import.strip_lead_spaces = true;
    record_import.strip_trail_spaces = true;
    record_import.strip_zeroes = false;
    record_import.strip_trunc = false;
    record_import.ascii_record_buffer.fill(0);
    record_import.line_buffer.fill(0);
    record_import.import_part_size = RECORD_IMPORT_STATE{}.import_part_size;
    record_import.sink = nullptr;
    record_import.record_limit = import_record_limit;
    record_import.lookup_size_limit = lookup_file_size_limit;
}

namespace {

class StoreSink final : public ImportSink {
public:
    bool add(std::string_view text) override { return add_record_entry(text); }
    void reserve(PartRecords& part, std::size_t in_bytes) const override
    {
        part.texts.reserve(in_bytes + in_bytes / 4 + 64);
        part.sizes.reserve(in_bytes / 8 + 16);
    }
    void put(PartRecords& part, std::string_view text) const override
    {
        part.texts.append(text);
        part.texts.push_back('\0');
        part.sizes.push_back(static_cast<std::uint16_t>(text.size() + 1));
        ++part.count;
    }
    void prepare(PartRecords& part) const override
    {
        const std::size_t n = blocks_for_appending(part.texts.size());
        part.blocks.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::unique_ptr<std::uint8_t[]> block = make_spare_block();
            if (!block)
                break; // the chunks allocate their own
            part.blocks.push_back(std::move(block));
        }
    }
    std::size_t take(PartRecords& part) override
    {
        add_spare_blocks(part.blocks);
        const std::size_t n =
            append_plain_records(part.texts.data(), part.sizes.data(), part.sizes.size());
        free_spare_blocks();
        return n;
    }
};

} // namespace

ImportSink& store_sink()
{
    static StoreSink sink;
    return sink;
}

namespace {

std::uint64_t record_limit()
{
    return std::min(record_import.record_limit, import_record_limit);
}

} // namespace

ImportAdd add_import_record(std::string_view text, std::uint64_t& added)
{
    if (added >= record_limit())
        return ImportAdd::full;
    ImportSink& sink = import_sink();
    if (!sink.add(text))
        return sink.full() ? ImportAdd::full : ImportAdd::no_memory;
    ++added;
    return ImportAdd::added;
}

bool part_fits(const PartRecords& part, std::uint64_t added)
{
    return part.count <= record_limit() && added <= record_limit() - part.count &&
           import_sink().fits(part);
}

void report_import_full()
{
    const char* why = import_sink().full();
    warn_user(why ? why
                  : "Too many records: the import stopped at the most records that a lookup or "
                    "data file holds.",
              "Open File");
}

int report_read_error()
{
    warn_user("Cannot Read File!", "Open File");
    return -1;
}

TranslateChoice preset_translate_choice(IMPORT_OPTIONS options)
{
    return [options](std::vector<FIELD_DESCRIPTOR>& table, IMPORT_SWITCHES& switches) {
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i].import_field =
                options.all_fields || std::find(options.fields.begin(), options.fields.end(),
                                                static_cast<int>(i + 1)) != options.fields.end();
        switches = options.switches;
        return true;
    };
}

std::string import_field_name(std::string_view name)
{
    std::string s(name.substr(0, import_field_name_length));
    s.resize(import_field_name_length, ' ');
    return s;
}

// ------------------------------------------------------------ splitting

std::size_t filter_ascii_string(char* dest, const char* src, std::size_t length)
{
    // Most fields are printable throughout: one check, eight bytes a step,
    // then one copy.
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    bool printable = true;
    std::size_t i = 0;
    for (; printable && i + 8 <= length; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, src + i, 8);
        // A byte below 32, or above 126 (its top bit set, or 127).
        const bool low = ((v - ones * 32) & ~v & highs) != 0;
        const bool high = (((v & ~highs) + ones * 1) | v) & highs;
        printable = !low && !high;
    }
    for (; printable && i < length; ++i)
        printable = static_cast<unsigned char>(src[i] - 32) < 95;
    if (printable) {
        if (dest != src && length)
            std::memmove(dest, src, length);
        return length;
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        if (c >= 32 && c <= 126)
            dest[n++] = static_cast<char>(c);
    }
    return n;
}

namespace {

// Stores one field; false when it does not fit.
bool store_field(std::string_view text, char* buffer, std::size_t capacity, std::size_t& offset,
                 std::vector<std::string_view>& fields)
{
    // The field and its zero must leave the buffer's last byte unused.
    if (offset + text.size() + 1 >= capacity)
        return false;
    char* at = buffer + offset;
    const std::size_t n = filter_ascii_string(at, text.data(), text.size());
    at[n] = 0;
    fields.emplace_back(at, n);
    offset += text.size() + 1;
    return true;
}

} // namespace

int parse_buffer(std::string_view line, char* buffer, std::size_t capacity, std::size_t& offset,
                 std::vector<std::string_view>& fields)
{
    fields.clear();
    const std::size_t n = line.size();
    if (n == 0)
        return 0;
    std::size_t i = 0;
    for (;;) {
        std::size_t comma;
        if (line[i] == '"') {
            // A quoted field runs to the next quote, commas and all.
            const std::size_t close = line.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            if (!store_field(line.substr(i + 1, end - i - 1), buffer, capacity, offset, fields))
                return -1;
            if (close == std::string_view::npos || close + 1 == n)
                break;
            i = close + 1;
            if (line[i] != ',') {
                // Text after the closing quote is a field of its own, up to
                // the next comma, quotes in it ordinary.
                comma = line.find(',', i);
                const std::size_t stop = comma == std::string_view::npos ? n : comma;
                if (!store_field(line.substr(i, stop - i), buffer, capacity, offset, fields))
                    return -1;
                if (comma == std::string_view::npos)
                    break;
            } else {
                comma = i;
            }
        } else {
            comma = line.find(',', i);
            const std::size_t stop = comma == std::string_view::npos ? n : comma;
            if (!store_field(line.substr(i, stop - i), buffer, capacity, offset, fields))
                return -1;
            if (comma == std::string_view::npos)
                break;
        }
        i = comma + 1;
        if (i == n) {
            // A comma at the end adds no field, unless it is all there is.
            if (n == 1 && !store_field({}, buffer, capacity, offset, fields))
                return -1;
            break;
        }
    }
    return static_cast<int>(fields.size());
}

std::vector<std::string> split_ascii_line(std::string_view line, bool* fits)
{
    std::array<char, ascii_buffer_size> buffer{};
    std::vector<std::string_view> views;
    std::size_t offset = 0;
    const int count = parse_buffer(line, buffer.data(), buffer.size(), offset, views);
    if (fits)
        *fits = count >= 0;
    if (count < 0)
        return {};
    return std::vector<std::string>(views.begin(), views.end());
}

// ------------------------------------------------------------ cleaning

bool blank_line(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

namespace {

constexpr std::uint64_t repeated(char c)
{
    return 0x0101010101010101ULL * static_cast<std::uint8_t>(c);
}

// dBase fields are padded with blanks: whole words of them are skipped at a
// time.
std::string_view without_lead(std::string_view t, char c)
{
    const std::uint64_t run = repeated(c);
    std::size_t k = 0;
    for (std::uint64_t v; k + 8 <= t.size(); k += 8) {
        std::memcpy(&v, t.data() + k, 8);
        if (v != run)
            break;
    }
    while (k < t.size() && t[k] == c)
        ++k;
    return t.substr(k);
}

std::string_view without_trail(std::string_view t)
{
    const std::uint64_t run = repeated(' ');
    std::size_t k = t.size();
    for (std::uint64_t v; k >= 8; k -= 8) {
        std::memcpy(&v, t.data() + k - 8, 8);
        if (v != run)
            break;
    }
    while (k > 0 && t[k - 1] == ' ')
        --k;
    return t.substr(0, k);
}

} // namespace

void strip_lead_space(std::string& text)
{
    text = std::string(without_lead(text, ' '));
}

void strip_trail_space(std::string& text)
{
    text = std::string(without_trail(text));
}

void strip_zero(std::string& text)
{
    text = std::string(without_lead(text, '0'));
}

void strip_all_spaces(std::string& text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

std::string_view clean_field(std::string_view text, const IMPORT_SWITCHES& switches)
{
    if (switches.strip_lead_spaces)
        text = without_lead(text, ' ');
    if (switches.strip_trail_spaces)
        text = without_trail(text);
    if (switches.strip_zeroes)
        text = without_lead(text, '0');
    if (switches.strip_trunc)
        text = text.substr(0, std::min(text.size(), strip_trunc_length));
    return text;
}

} // namespace kovra
