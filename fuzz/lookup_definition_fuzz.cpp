// Lookup definitions as program files bring them: any bytes. Reading must
// give an answer; what is written from that answer must read back the same;
// the table dialog's edits must keep every entry they do not touch; the
// boxes of the file dialog must build a definition that reads back as they
// were confirmed.

#include "program/lookup/lookup_definition.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const LOOKUP_DEFINITION d = parse_lookup_definition(text);
    const LOOKUP_DEFINITION again = parse_lookup_definition(build_lookup_definition(d));
    check(again.kind == d.kind);
    if (d.kind == LookupKind::table) {
        check(again.table.entries == d.table.entries);
        check(again.table.message == d.table.message);
        check(again.table.accept_mismatches == d.table.accept_mismatches);
        check(again.table.partial_matches == d.table.partial_matches);

        // The dialog's OK, with and without a message.
        for (const char* message : {"", "m,?x"}) {
            const LOOKUP_TABLE t =
                parse_lookup_definition(rebuild_lookup_table_definition(text, true, false, message))
                    .table;
            check(t.entries == d.table.entries);
            check(t.message == message);
        }
        // Add, Insert and Delete each change one entry and no other.
        std::string edited = text;
        const auto before = d.table.entries;
        if (add_lookup_table_entry(edited)) {
            const auto after = parse_lookup_definition(edited).table.entries;
            check(after.size() == before.size() + 1 && after.back().empty());
            check(std::equal(before.begin(), before.end(), after.begin()));
        }
        edited = text;
        if (auto first = find_lookup_table_entry(edited, 1)) {
            if (delete_lookup_table_entry(edited, *first)) {
                const auto after = parse_lookup_definition(edited).table.entries;
                check(after.size() + 1 == before.size());
                check(std::equal(after.begin(), after.end(), before.begin() + 1));
            }
        }
    } else if (d.kind == LookupKind::file) {
        check(again.file.file_name == d.file.file_name);
        check(again.file.message == d.file.message);
        check(again.file.target_field == d.file.target_field);
        const LOOKUP_FILE_FORM form = lookup_file_form_from_definition(text);
        if (check_lookup_file_form(form) == LookupFileRefusal::none) {
            const LOOKUP_FILE f = parse_lookup_definition(build_lookup_file_definition(form)).file;
            check(f.file_name == form.file_name);
            check(f.message == form.message);
            check(f.accept_mismatches == form.accept_mismatches);
            check(f.add_display_field == form.add_display_field);
        }
    }
    (void)update_error_display(text, lookup_table_default_message);
    return 0;
}
