// The dBase importer: a 32-byte header, one 32-byte descriptor per field up
// to the 0x0D terminator, then fixed-width records, each after a deletion
// flag (blank for a live record, '*' for a deleted one), until a byte 26 or
// the end of the file.

#include "records/record_import.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <cstring>
#include <new>

namespace kovra {

namespace {

constexpr std::size_t dbase_header_size = 32;
constexpr std::size_t dbase_descriptor_size = 32;
constexpr int dbase_terminator = 0x0D;
constexpr int dbase_end_mark = 26;

bool accepted_version(std::uint8_t v)
{
    return v == 3 || v == 4 || v == 5 || v == 0x83 || v == 0x84 || v == 0x85 || v == 0xF5;
}

void free_tables()
{
    record_import.fd_table.clear();
    record_import.fd_table.shrink_to_fit();
}

int memory_error()
{
    free_tables();
    warn_user("Memory Error - Could not allocate memory.", "Open File");
    return -1;
}

} // namespace

bool is_dbase_file(RecordInput& file)
{
    file.seek(0);
    std::uint8_t h[dbase_header_size];
    if (file.read(h, sizeof h) < sizeof h || !accepted_version(h[0]))
        return false;
    const unsigned header_length = h[8] | (h[9] << 8);
    record_import.dbase_header_length = static_cast<std::uint16_t>(header_length);
    record_import.field_count =
        static_cast<std::uint16_t>(header_length >= 33 ? (header_length - 33) / 32 : 0);
    record_import.dbase_record_length = static_cast<std::uint16_t>(h[10] | (h[11] << 8));
    return true;
}

int read_dbase_record(RecordInput& file, char* buffer)
{
    RECORD_IMPORT_STATE& S = record_import;
    const std::uint64_t rest_of_record = S.dbase_record_length ? S.dbase_record_length - 1u : 0u;
    for (;;) {
        const int c = file.get();
        if (c < 0 || c == dbase_end_mark)
            return 0;
        if (c == ' ')
            break;
        if (c == '*')
            file.skip(rest_of_record);
    }
    // The fields lie back to back in the file: straight from the input's
    // buffer when the whole record is there, else field by field.
    std::size_t available = 0;
    const std::uint8_t* in = file.peek(available);
    std::size_t width = 0;
    for (const FIELD_DESCRIPTOR& f : S.fd_table)
        width += f.field_length;
    if (available >= width) {
        for (const FIELD_DESCRIPTOR& f : S.fd_table) {
            std::memcpy(buffer + f.offset, in, f.field_length);
            buffer[f.offset + f.field_length] = 0;
            in += f.field_length;
        }
        file.consume(width);
        return 1;
    }
    for (const FIELD_DESCRIPTOR& f : S.fd_table) {
        if (file.read(buffer + f.offset, f.field_length) < f.field_length)
            return 0;
        buffer[f.offset + f.field_length] = 0;
    }
    return 1;
}

int read_dbase_file(RecordInput& file, const TranslateChoice& choose)
{
    RECORD_IMPORT_STATE& S = record_import;
    std::size_t buffer_size = 0;
    try {
        S.fd_table.clear();
        S.fd_table.reserve(S.field_count);
    } catch (const std::bad_alloc&) {
        return memory_error();
    }
    bool terminated = false;
    for (std::size_t i = 0; i < S.field_count; ++i) {
        // Some producers leave a gap after the descriptors that the header's
        // length counts; the terminator, not the count, ends the fields, or
        // the gap would be read as fields that add empty records to every
        // row.
        const int first = file.get();
        if (first < 0) {
            free_tables();
            return -1;
        }
        if (first == dbase_terminator) {
            terminated = true;
            break;
        }
        file.unget();
        std::uint8_t d[dbase_descriptor_size];
        if (file.read(d, sizeof d) < sizeof d) {
            free_tables();
            return -1;
        }
        FIELD_DESCRIPTOR f;
        f.field_name = import_field_name(std::string_view(
            reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), 11)));
        f.field_length = d[16];
        f.offset = buffer_size;
        buffer_size += std::size_t{f.field_length} + 1;
        S.fd_table.push_back(std::move(f));
    }
    S.field_count = static_cast<std::uint16_t>(S.fd_table.size());
    if (!terminated)
        (void)file.get();
    // The records start where the header says, past any such gap.
    if (S.dbase_header_length > file.tell() && S.dbase_header_length <= file.size())
        file.seek(S.dbase_header_length);

    IMPORT_SWITCHES switches{S.strip_lead_spaces, S.strip_trail_spaces, S.strip_zeroes,
                             S.strip_trunc};
    if (!choose || !choose(S.fd_table, switches)) {
        free_tables();
        return -1;
    }
    S.strip_lead_spaces = switches.strip_lead_spaces;
    S.strip_trail_spaces = switches.strip_trail_spaces;
    S.strip_zeroes = switches.strip_zeroes;
    S.strip_trunc = switches.strip_trunc;

    ProgressScope progress(import_progress.caption, import_progress.label,
                           static_cast<long>(file.size()));
    ProgressPacer pacer(progress, file.size());
    // Room for every field at its offset with its zero, whatever the
    // header's record length claims.
    std::vector<char> buffer;
    try {
        buffer.assign(buffer_size + 1, 0);
    } catch (const std::bad_alloc&) {
        return memory_error();
    }
    std::vector<const FIELD_DESCRIPTOR*> chosen;
    for (const FIELD_DESCRIPTOR& f : S.fd_table)
        if (f.import_field)
            chosen.push_back(&f);

    int added = 0;
    while (read_dbase_record(file, buffer.data())) {
        for (const FIELD_DESCRIPTOR* f : chosen) {
            const char* text = buffer.data() + f->offset;
            // A zero byte ends a field's text, as binary padding does.
            const std::string_view field(text, strnlen(text, f->field_length));
            if (!add_record_entry(clean_field(field, switches))) {
                free_tables();
                report_out_of_memory();
                return -1;
            }
            ++added;
        }
        pacer.update(file.tell());
    }
    pacer.finish(file.tell());
    free_tables();
    return added;
}

} // namespace kovra
