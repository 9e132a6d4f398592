// The text importer on arbitrary content: every input gives one of the
// importer's answers, every record is printable text within the record
// buffer, and the count matches the store. The same input read in parts
// (as large files are) gives the very same records and result, and so does
// the import straight into a lookup file's form.

#include "fuzz_files.h"
#include "records/record_import.h"
#include "records_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    fuzz::start_records();
    RecordInput in;
    if (!in.open_memory(data, size))
        return 0;
    IMPORT_OPTIONS options;
    options.all_fields = size % 4 != 0;
    options.fields = {1, 3};
    options.switches.strip_lead_spaces = size % 2 == 0;
    const int result = read_text_ascii_file(in, preset_translate_choice(options));
    if (result < -1)
        __builtin_trap();
    const std::uint32_t n = fuzz::walk_store();
    if (result >= 0 && static_cast<std::uint32_t>(result) != n)
        __builtin_trap();
    for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
        for (const char c : record_text(p))
            if (c < 32 || c > 126)
                __builtin_trap();
    // In parts of a size the input chooses: the same answer.
    const std::vector<std::string> whole = fuzz::store_texts();
    fuzz::start_records();
    record_import.import_part_size = 1 + size % 61;
    RecordInput again;
    if (!again.open_memory(data, size) ||
        read_text_ascii_file(again, preset_translate_choice(options)) != result ||
        fuzz::store_texts() != whole)
        __builtin_trap();
    // Straight into a lookup file's form, in parts of another size: the
    // bytes saving those records gives, and the store left alone.
    fuzz::check_import_through_sink(1 + size % 53, result, whole, [&] {
        RecordInput third;
        return third.open_memory(data, size)
                   ? read_text_ascii_file(third, preset_translate_choice(options))
                   : -2;
    });
    reset_record_store_state();
    return 0;
}
