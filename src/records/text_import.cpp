// The text importer: comma-separated fields, one record per line, read in
// two passes (the first content line names the fields, then every content
// line is imported).

#include "records/record_import.h"
#include "records/record_lines.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <new>

namespace kovra {

namespace {

constexpr const char* too_long_message = "ASCII file contains lines greater than 1024 chars long";

} // namespace

int read_text_ascii_record(RecordInput& file, bool* blank_before_end)
{
    RECORD_IMPORT_STATE& S = record_import;
    bool blanks = false;
    if (blank_before_end)
        *blank_before_end = false;
    for (;;) {
        std::size_t length = 0;
        bool cut = false;
        if (!read_line(file, S.line_buffer.data(), S.line_buffer.size(), &length, &cut)) {
            if (blank_before_end)
                *blank_before_end = blanks;
            return -2;
        }
        const std::string_view line(S.line_buffer.data(), length);
        if (blank_line(line)) {
            blanks = true;
            continue;
        }
        std::size_t offset = 0;
        if (cut || parse_buffer(line, S.ascii_record_buffer.data(), S.ascii_record_buffer.size(),
                                offset, S.ascii_fields) < 0) {
            warn_user(too_long_message, "Open File");
            return 0;
        }
        return 1;
    }
}

int read_text_ascii_file(RecordInput& file, const TranslateChoice& choose)
{
    RECORD_IMPORT_STATE& S = record_import;
    file.seek(0);
    const int first = read_text_ascii_record(file);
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
    file.seek(0);
    int added = 0;
    for (;;) {
        bool blank_before_end = false;
        const int r = read_text_ascii_record(file, &blank_before_end);
        if (r == -2) {
            if (blank_before_end)
                warn_user("Unexpected End of ASCII File.", "Open File");
            break;
        }
        if (r != 1)
            break;
        for (const std::size_t i : chosen) {
            // Fields past the first line's count are dropped, missing ones
            // are empty.
            const std::string_view field =
                i < S.ascii_fields.size() ? S.ascii_fields[i] : std::string_view{};
            if (!add_record_entry(clean_field(field, switches))) {
                S.fd_table.clear();
                report_out_of_memory();
                return -1;
            }
            ++added;
        }
        pacer.update(file.tell());
    }
    pacer.finish(file.tell());
    S.fd_table.clear();
    return added;
}

} // namespace kovra
