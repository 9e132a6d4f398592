// The dBase importer: a 32-byte header, one 32-byte descriptor per field up
// to the 0x0D terminator, then fixed-width records, each after a deletion
// flag (blank for a live record, '*' for a deleted one), until a byte 26 or
// the end of the file.
//
// A large table whose records all take the record length is read in parts
// of whole records on several cores (records/import_parts.h). A part that
// meets what would break that rhythm (a flag byte of another kind, after
// which the reading seeks the next flag byte by byte) or a text the store
// must escape hands over to the record by record reading from its start,
// so the records, progress and messages are always those of that reading.

#include "common/parallel.h"
#include "records/import_parts.h"
#include "records/record_import.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <algorithm>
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

// A field descriptor that cannot be read whole: the file is cut inside
// them, or cannot be read there.
int descriptors_cut(const RecordInput& file)
{
    free_tables();
    if (file.failed())
        return report_read_error();
    warn_user("Invalid dBase File: its field descriptors are cut short.", "Open File");
    return -1;
}

// How adding the records ended.
enum class End { done, no_memory, full, read_error };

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

namespace {

// Finds the next live record: false at the end mark or the end of the file.
bool skip_to_live_record(RecordInput& file)
{
    const std::uint16_t length = record_import.dbase_record_length;
    const std::uint64_t rest_of_record = length ? length - 1u : 0u;
    for (;;) {
        const int c = file.get();
        if (c < 0 || c == dbase_end_mark)
            return false;
        if (c == ' ')
            return true;
        if (c == '*')
            file.skip(rest_of_record);
    }
}

// The next live record's fields, back to back as in the file: where the
// input's buffer holds the whole record, a pointer into it (valid until the
// input is read again), else a copy in spare. Null at the end of the data.
const std::uint8_t* next_live_record(RecordInput& file, std::vector<std::uint8_t>& spare)
{
    if (!skip_to_live_record(file))
        return nullptr;
    const std::size_t width = record_import.dbase_fields_width;
    std::size_t available = 0;
    const std::uint8_t* in = file.peek(available);
    if (available >= width) {
        file.consume(width);
        return in;
    }
    spare.resize(width);
    if (file.read(spare.data(), width) < width)
        return nullptr;
    return spare.data();
}

// Each chosen field's place among the record's bytes.
struct Chosen {
    std::size_t start;
    std::size_t width;
};

// A chosen field's text: a zero byte ends it, as binary padding does.
std::string_view field_text(const std::uint8_t* record, const Chosen& f,
                            const IMPORT_SWITCHES& switches)
{
    const char* text = reinterpret_cast<const char*>(record + f.start);
    const void* zero = std::memchr(text, 0, f.width);
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : f.width;
    return clean_field(std::string_view(text, length), switches);
}

// Adds the records of every live record from the position on, one by one.
End import_records(RecordInput& file, const std::vector<Chosen>& chosen,
                   const IMPORT_SWITCHES& switches, ProgressPacer& pacer,
                   std::vector<std::uint8_t>& spare, std::uint64_t& added)
{
    while (const std::uint8_t* record = next_live_record(file, spare)) {
        for (const Chosen& f : chosen) {
            const ImportAdd a = add_import_record(field_text(record, f, switches), added);
            if (a == ImportAdd::no_memory)
                return End::no_memory;
            if (a == ImportAdd::full)
                return End::full;
        }
        pacer.update(file.tell());
    }
    return file.failed() ? End::read_error : End::done;
}

// A run of whole records and what reading it gave, before it joins the
// store. Parts are read only where every record, live or deleted, takes
// exactly the record length, so that each one starts at a record.
struct DbasePart {
    std::uint64_t start = 0, end = 0;
    // Read again one by one, from here to the end of the file: a flag byte
    // that is neither blank nor '*' (the reading then seeks the next one
    // byte by byte), a text the store keeps escaped, or no memory.
    bool again = false;
    bool ended = false; // the end mark, or the file's end inside a record
    bool read_error = false;
    std::uint64_t stop = 0;
    PartRecords records;
    std::vector<std::uint64_t> record_ends; // the position after each live record
};

bool needs_escape_in(std::string_view text)
{
    for (const char c : text)
        if (static_cast<std::uint8_t>(c) >= record_escape_byte)
            return true;
    return false;
}

void read_part(const RecordInput& whole, DbasePart& part, const std::vector<Chosen>& chosen,
               const IMPORT_SWITCHES& switches)
{
    part.again = part.ended = part.read_error = false;
    part.records.clear();
    part.record_ends.clear();
    try {
        import_sink().reserve(part.records, static_cast<std::size_t>(part.end - part.start));
        part.record_ends.reserve(static_cast<std::size_t>(part.end - part.start) / 16 + 16);
    } catch (const std::bad_alloc&) {
        // The buffers grow as they must.
    }
    const std::uint64_t rest_of_record = record_import.dbase_record_length - 1u;
    const std::size_t width = record_import.dbase_fields_width;
    try {
        const ImportSink& sink = import_sink();
        RecordInput in;
        in.open_part(whole, part.start, part.end);
        std::vector<std::uint8_t> spare;
        for (;;) {
            const int c = in.get();
            if (c < 0)
                break;
            if (c == dbase_end_mark) {
                part.ended = true;
                break;
            }
            if (c == '*') {
                in.skip(rest_of_record);
                continue;
            }
            if (c != ' ') {
                part.again = true;
                return;
            }
            std::size_t available = 0;
            const std::uint8_t* record = in.peek(available);
            if (available >= width) {
                in.consume(width);
            } else {
                spare.resize(width);
                if (in.read(spare.data(), width) < width) {
                    part.ended = true;
                    break;
                }
                record = spare.data();
            }
            for (const Chosen& f : chosen) {
                const std::string_view text = field_text(record, f, switches);
                if (needs_escape_in(text)) {
                    part.again = true;
                    return;
                }
                sink.put(part.records, text);
            }
            part.record_ends.push_back(in.tell());
        }
        part.stop = in.tell();
        part.read_error = in.failed();
        if (part.stop < part.end)
            part.ended = true; // read short: the file ends here
        import_sink().prepare(part.records);
    } catch (const std::bad_alloc&) {
        part.again = true;
    }
}

// The records from the file's position on, part by part on several cores.
End import_in_parts(RecordInput& file, const std::vector<Chosen>& chosen,
                    const IMPORT_SWITCHES& switches, ProgressPacer& pacer,
                    std::vector<std::uint8_t>& spare, std::uint64_t& added)
{
    const std::uint64_t length = record_import.dbase_record_length;
    const std::uint64_t per_part =
        std::max<std::uint64_t>(
            1, import_part_size_for(file.size() - file.tell(), record_import.import_part_size) /
                   length) *
        length;
    std::uint64_t next_start = file.tell();
    const auto next = [&](DbasePart& part) {
        if (next_start >= file.size())
            return false;
        part.start = next_start;
        part.end = std::min(file.size(), next_start + per_part);
        next_start = part.end;
        return true;
    };
    const auto read = [&](DbasePart& part) { read_part(file, part, chosen, switches); };
    bool out_of_memory = false;
    bool read_error = false;
    std::uint64_t at = file.tell();
    // From where a part is to be read again, one record at a time.
    std::uint64_t again_from = 0;
    bool again = false;
    const auto join = [&](DbasePart& part) {
        if (part.read_error) {
            read_error = true;
            return false;
        }
        // A part past a limit is added record by record, up to the limit.
        if (part.again || !part_fits(part.records, added)) {
            again = true;
            again_from = part.start;
            return false;
        }
        const std::size_t n = import_sink().take(part.records);
        const std::size_t live = chosen.empty() ? part.record_ends.size() : n / chosen.size();
        for (std::size_t r = 0; r < live; ++r)
            pacer.update(part.record_ends[r]);
        added += n;
        if (n < part.records.count) {
            out_of_memory = true;
            return false;
        }
        at = part.ended ? part.stop : part.end;
        return !part.ended;
    };
    const std::size_t parts =
        parallel_parts(static_cast<std::size_t>((file.size() - file.tell()) / per_part), 1);
    if (!run_in_order<DbasePart>(parts, next, read, join))
        return import_records(file, chosen, switches, pacer, spare, added);
    if (read_error)
        return End::read_error;
    if (out_of_memory)
        return End::no_memory;
    if (again) {
        file.seek(again_from);
        return import_records(file, chosen, switches, pacer, spare, added);
    }
    file.seek(at);
    return End::done;
}

} // namespace

int read_dbase_file(RecordInput& file, const TranslateChoice& choose)
{
    RECORD_IMPORT_STATE& S = record_import;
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
        if (first < 0)
            return descriptors_cut(file);
        if (first == dbase_terminator) {
            terminated = true;
            break;
        }
        file.unget();
        std::uint8_t d[dbase_descriptor_size];
        if (file.read(d, sizeof d) < sizeof d)
            return descriptors_cut(file);
        const std::string_view name(reinterpret_cast<const char*>(d),
                                    strnlen(reinterpret_cast<const char*>(d), 11));
        // A field that takes no bytes is damage: every byte would start a
        // record of empty texts, and a small table would give millions.
        if (d[16] == 0) {
            free_tables();
            const std::string why =
                "Invalid dBase File: its field " + std::string(name) + " has a width of 0.";
            warn_user(why.c_str(), "Open File");
            return -1;
        }
        FIELD_DESCRIPTOR f;
        f.field_name = import_field_name(name);
        f.field_length = d[16];
        f.offset =
            S.fd_table.empty() ? 0 : S.fd_table.back().offset + S.fd_table.back().field_length + 1;
        S.fd_table.push_back(std::move(f));
    }
    S.field_count = static_cast<std::uint16_t>(S.fd_table.size());
    S.dbase_fields_width = 0;
    for (const FIELD_DESCRIPTOR& f : S.fd_table)
        S.dbase_fields_width += f.field_length;
    if (!terminated)
        (void)file.get();
    if (file.failed()) {
        free_tables();
        return report_read_error();
    }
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
    std::vector<Chosen> chosen;
    std::vector<std::uint8_t> spare;
    try {
        std::size_t start = 0;
        for (const FIELD_DESCRIPTOR& f : S.fd_table) {
            if (f.import_field)
                chosen.push_back({start, f.field_length});
            start += f.field_length;
        }
        spare.reserve(S.dbase_fields_width);
    } catch (const std::bad_alloc&) {
        return memory_error();
    }

    std::uint64_t added = 0;
    // In parts only where every record takes the record length, live ones
    // (the flag and the fields) as deleted ones (skipped whole).
    const bool in_parts = S.import_part_size > 0 && file.size() > S.import_part_size &&
                          S.dbase_record_length > 0 &&
                          S.dbase_fields_width + 1 == S.dbase_record_length;
    const End end = in_parts ? import_in_parts(file, chosen, switches, pacer, spare, added)
                             : import_records(file, chosen, switches, pacer, spare, added);
    // A read that failed is no end of the data: what was read is not the
    // table, whatever else happened.
    if (end == End::read_error || file.failed()) {
        free_tables();
        return report_read_error();
    }
    if (end == End::no_memory) {
        free_tables();
        report_out_of_memory();
        return -1;
    }
    if (end == End::full)
        report_import_full();
    pacer.finish(file.tell());
    free_tables();
    // Within the records' limit, so within an int.
    return static_cast<int>(added);
}

} // namespace kovra
