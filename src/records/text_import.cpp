// The text importer: comma-separated fields, one record per line, read in
// two passes (the first content line names the fields, then every content
// line is imported).
//
// A large file's second pass is read in parts on several cores. A part
// starts where a line starts (a byte that is no line end, after one that
// is), which is where reading line by line from the start of the file also
// arrives, so each part gives the very records and stops that the line by
// line reading gives there. The parts are then joined in order on the
// calling thread, which alone touches the store and shows messages and
// progress, exactly as the line by line reading would have.

#include "common/parallel.h"
#include "records/import_parts.h"
#include "records/record_import.h"
#include "records/record_lines.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

namespace kovra {

namespace {

constexpr const char* too_long_message = "ASCII file contains lines greater than 1024 chars long";

// Where a line's bytes and its split fields go: the state's buffers on the
// calling thread, a part's own on the others.
struct LineBuffers {
    char* line;
    char* record;
    std::vector<std::string_view>& fields;
};

// read_text_ascii_record without its message.
int read_fields(RecordInput& file, LineBuffers& b, bool* blank_before_end)
{
    bool blanks = false;
    if (blank_before_end)
        *blank_before_end = false;
    for (;;) {
        std::size_t length = 0;
        bool cut = false;
        if (!read_line(file, b.line, ascii_buffer_size, &length, &cut)) {
            if (blank_before_end)
                *blank_before_end = blanks;
            return -2;
        }
        // Zero bytes are removed as the fields' other control bytes are,
        // but before the line is judged: a UTF-16 export of plain text then
        // reads as that text, its line ends' zero bytes no lines of their own.
        const std::size_t held = length;
        length = static_cast<std::size_t>(std::remove(b.line, b.line + length, '\0') - b.line);
        if (length == 0 && held > 0)
            continue;
        const std::string_view line(b.line, length);
        if (blank_line(line)) {
            blanks = true;
            continue;
        }
        std::size_t offset = 0;
        if (cut || parse_buffer(line, b.record, ascii_buffer_size, offset, b.fields) < 0)
            return 0;
        return 1;
    }
}

// How reading a run of lines ended.
enum class LinesEnd { end_of_input, too_long, out_of_memory, full };

struct LinesResult {
    LinesEnd end = LinesEnd::end_of_input;
    bool content = false;         // a line gave records
    bool trailing_blanks = false; // blank lines after the last such line
};

// The field of a line that the i-th descriptor names: fields past the first
// line's count are dropped, missing ones are empty.
std::string_view chosen_field(const std::vector<std::string_view>& fields, std::size_t i,
                              const IMPORT_SWITCHES& switches)
{
    return clean_field(i < fields.size() ? fields[i] : std::string_view{}, switches);
}

// Adds the records of every line from the position on, line by line.
LinesResult import_lines(RecordInput& file, const std::vector<std::size_t>& chosen,
                         const IMPORT_SWITCHES& switches, ProgressPacer& pacer,
                         std::uint64_t& added)
{
    RECORD_IMPORT_STATE& S = record_import;
    LineBuffers buffers{S.line_buffer.data(), S.ascii_record_buffer.data(), S.ascii_fields};
    LinesResult result;
    for (;;) {
        bool blanks = false;
        const int r = read_fields(file, buffers, &blanks);
        if (r == -2) {
            result.trailing_blanks = blanks;
            return result;
        }
        if (r != 1) {
            result.end = LinesEnd::too_long;
            return result;
        }
        result.content = true;
        for (const std::size_t i : chosen) {
            const ImportAdd a = add_import_record(chosen_field(S.ascii_fields, i, switches), added);
            if (a != ImportAdd::added) {
                result.end = a == ImportAdd::full ? LinesEnd::full : LinesEnd::out_of_memory;
                return result;
            }
        }
        pacer.update(file.tell());
    }
}

// One part of the file and what reading it gave, before it joins the store.
struct TextPart {
    std::uint64_t start = 0, end = 0;
    bool failed = false;     // no memory for its records: read it again in line
    bool read_error = false; // a read of it failed
    LinesResult result;
    std::uint64_t stop = 0; // where its reading stopped
    PartRecords records;
    std::vector<std::uint64_t> line_ends; // the position after each line with records
};

void read_part(const RecordInput& whole, TextPart& part, const std::vector<std::size_t>& chosen,
               const IMPORT_SWITCHES& switches)
{
    part.failed = part.read_error = false;
    part.result = LinesResult{};
    part.records.clear();
    part.line_ends.clear();
    try {
        import_sink().reserve(part.records, static_cast<std::size_t>(part.end - part.start));
        part.line_ends.reserve(static_cast<std::size_t>(part.end - part.start) / 32 + 16);
    } catch (const std::bad_alloc&) {
        // The buffers grow as they must.
    }
    try {
        const ImportSink& sink = import_sink();
        RecordInput in;
        in.open_part(whole, part.start, part.end);
        std::array<char, ascii_buffer_size> line{};
        std::array<char, ascii_buffer_size> record{};
        std::vector<std::string_view> fields;
        LineBuffers buffers{line.data(), record.data(), fields};
        for (;;) {
            bool blanks = false;
            const int r = read_fields(in, buffers, &blanks);
            if (r == -2) {
                part.result.trailing_blanks = blanks;
                break;
            }
            if (r != 1) {
                part.result.end = LinesEnd::too_long;
                break;
            }
            part.result.content = true;
            for (const std::size_t i : chosen) {
                const std::string_view text = chosen_field(fields, i, switches);
                sink.put(part.records, text);
            }
            part.line_ends.push_back(in.tell());
        }
        part.stop = in.tell();
        part.read_error = in.failed();
        import_sink().prepare(part.records);
    } catch (const std::bad_alloc&) {
        part.failed = true;
        part.records = PartRecords();
        part.line_ends = std::vector<std::uint64_t>();
    }
}

bool is_line_end(int c)
{
    return c == 13 || c == 10;
}

// The first line start at or after from (from itself when a line starts
// there), or the file's size when none follows.
std::uint64_t line_start_from(RecordInput& probe, std::uint64_t from)
{
    if (from == 0 || from >= probe.size())
        return from < probe.size() ? from : probe.size();
    probe.seek(from - 1);
    int previous = probe.get();
    for (;;) {
        const int c = probe.get();
        if (c < 0)
            return probe.size();
        if (is_line_end(previous) && !is_line_end(c))
            return probe.tell() - 1;
        previous = c;
    }
}

// The second pass over a large file, part by part: the result as
// read_text_ascii_file gives it, or nullopt when there is no memory to read
// in parts (nothing has been added then).
std::optional<int> import_in_parts(RecordInput& file, const std::vector<std::size_t>& chosen,
                                   const IMPORT_SWITCHES& switches, ProgressPacer& pacer)
{
    RECORD_IMPORT_STATE& S = record_import;
    const std::uint64_t part_size = import_part_size_for(file.size(), S.import_part_size);
    RecordInput probe;
    if (!probe.open_part(file, 0, file.size()))
        return std::nullopt;
    std::uint64_t next_start = 0;
    // Each part starts where a line starts.
    GrowingParts sizes(64 * 1024, part_size);
    const auto next = [&](TextPart& part) {
        // A failed read while looking for a line start ends the cutting;
        // the import then reports it.
        if (next_start >= file.size() || probe.failed())
            return false;
        part.start = next_start;
        part.end = line_start_from(probe, next_start + sizes.next());
        next_start = part.end;
        return true;
    };
    const auto read = [&](TextPart& part) { read_part(file, part, chosen, switches); };

    std::uint64_t added = 0;
    bool out_of_memory = false;
    bool full = false;
    bool read_error = false;
    bool too_long = false;
    bool trailing_blanks = false;
    std::uint64_t at = 0;
    const auto join = [&](TextPart& part) {
        LinesResult r = part.result;
        std::uint64_t stop = part.stop;
        if (part.read_error) {
            read_error = true;
            return false;
        }
        // A part without memory for its records, or past a limit, is added
        // line by line (up to the limit).
        if (part.failed || !part_fits(part.records, added)) {
            RecordInput in;
            in.open_part(file, part.start, part.end);
            r = import_lines(in, chosen, switches, pacer, added);
            stop = in.tell();
            if (in.failed()) {
                read_error = true;
                return false;
            }
        } else {
            const std::size_t n = import_sink().take(part.records);
            const std::size_t lines = chosen.empty() ? part.line_ends.size() : n / chosen.size();
            for (std::size_t l = 0; l < lines; ++l)
                pacer.update(part.line_ends[l]);
            added += n;
            if (n < part.records.count)
                r.end = LinesEnd::out_of_memory;
        }
        if (r.end == LinesEnd::out_of_memory) {
            out_of_memory = true;
            return false;
        }
        if (r.end == LinesEnd::full) {
            full = true;
            at = stop;
            return false;
        }
        trailing_blanks = r.content ? r.trailing_blanks : trailing_blanks || r.trailing_blanks;
        at = stop;
        // A part read short (a line too long) ends the import there.
        too_long = r.end == LinesEnd::too_long;
        return !too_long && stop == part.end;
    };
    if (!run_in_order<TextPart>(
            parallel_parts(static_cast<std::size_t>(file.size() / part_size), 1), next, read, join))
        return std::nullopt;

    S.fd_table.clear();
    if (read_error || probe.failed())
        return report_read_error();
    if (out_of_memory) {
        report_out_of_memory();
        return -1;
    }
    if (full)
        report_import_full();
    else if (too_long)
        warn_user(too_long_message, "Open File");
    else if (trailing_blanks)
        warn_user("Unexpected End of ASCII File.", "Open File");
    file.seek(at);
    pacer.finish(at);
    // Within the records' limit, so within an int.
    return static_cast<int>(added);
}

} // namespace

int read_text_ascii_record(RecordInput& file, bool* blank_before_end)
{
    RECORD_IMPORT_STATE& S = record_import;
    LineBuffers buffers{S.line_buffer.data(), S.ascii_record_buffer.data(), S.ascii_fields};
    const int r = read_fields(file, buffers, blank_before_end);
    if (r == 0)
        warn_user(too_long_message, "Open File");
    return r;
}

int read_text_ascii_file(RecordInput& file, const TranslateChoice& choose)
{
    RECORD_IMPORT_STATE& S = record_import;
    file.seek(0);
    const int first = read_text_ascii_record(file);
    if (file.failed())
        return report_read_error();
    if (first == -2) {
        warn_user("Empty ASCII File.", "Open File");
        return 0;
    }
    if (first != 1)
        return 0;
    try {
        S.fd_table.clear();
        for (const std::string_view name : S.ascii_fields) {
            FIELD_DESCRIPTOR f;
            f.field_name = import_field_name(name);
            S.fd_table.push_back(std::move(f));
        }
    } catch (const std::bad_alloc&) {
        S.fd_table.clear();
        warn_user("Memory Error - Could not allocate memory.", "Open File");
        return -1;
    }
    S.field_count = static_cast<std::uint16_t>(S.fd_table.size());

    IMPORT_SWITCHES switches{S.strip_lead_spaces, S.strip_trail_spaces, S.strip_zeroes,
                             S.strip_trunc};
    if (!choose || !choose(S.fd_table, switches)) {
        S.fd_table.clear();
        return -1;
    }
    S.strip_lead_spaces = switches.strip_lead_spaces;
    S.strip_trail_spaces = switches.strip_trail_spaces;
    S.strip_zeroes = switches.strip_zeroes;
    S.strip_trunc = switches.strip_trunc;
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < S.fd_table.size(); ++i)
        if (S.fd_table[i].import_field)
            chosen.push_back(i);

    ProgressScope progress(import_progress.caption, import_progress.label,
                           static_cast<long>(file.size()));
    ProgressPacer pacer(progress, file.size());
    if (S.import_part_size > 0 && file.size() > S.import_part_size)
        if (const std::optional<int> added = import_in_parts(file, chosen, switches, pacer))
            return *added;

    file.seek(0);
    std::uint64_t added = 0;
    const LinesResult r = import_lines(file, chosen, switches, pacer, added);
    // A read that failed is no end of the file: what was read is not all
    // of it.
    if (file.failed()) {
        S.fd_table.clear();
        return report_read_error();
    }
    if (r.end == LinesEnd::out_of_memory) {
        S.fd_table.clear();
        report_out_of_memory();
        return -1;
    }
    if (r.end == LinesEnd::full)
        report_import_full();
    else if (r.end == LinesEnd::too_long)
        warn_user(too_long_message, "Open File");
    else if (r.trailing_blanks)
        warn_user("Unexpected End of ASCII File.", "Open File");
    pacer.finish(file.tell());
    S.fd_table.clear();
    // Within the records' limit, so within an int.
    return static_cast<int>(added);
}

} // namespace kovra
