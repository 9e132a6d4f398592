// The dBase importer on arbitrary content: every input gives one of the
// importer's answers, no more records than the fields and bytes allow, and
// the store stays whole. The same table read in parts (as large ones are)
// gives the very same records and result, and so does the import straight
// into a lookup file's form.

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
    if (is_dbase_file(in)) {
        IMPORT_OPTIONS options;
        options.switches.strip_zeroes = size % 2 == 1;
        options.switches.strip_trunc = size % 3 == 1;
        const int result = read_dbase_file(in, preset_translate_choice(options));
        if (result < -1)
            __builtin_trap();
        const std::uint32_t n = fuzz::walk_store();
        if (result >= 0 && static_cast<std::uint32_t>(result) != n)
            __builtin_trap();
        // Each live record takes at least its flag byte.
        if (result > 0 && record_import.field_count == 0)
            __builtin_trap();
        const std::vector<std::string> whole = fuzz::store_texts();
        fuzz::start_records();
        record_import.import_part_size = 1 + size % 67;
        RecordInput again;
        if (!again.open_memory(data, size) || !is_dbase_file(again) ||
            read_dbase_file(again, preset_translate_choice(options)) != result ||
            fuzz::store_texts() != whole)
            __builtin_trap();
        // Straight into a lookup file's form, in parts of another size: the
        // bytes saving those records gives, and the store left alone.
        fuzz::check_import_through_sink(1 + size % 59, result, whole, [&] {
            RecordInput third;
            return third.open_memory(data, size) && is_dbase_file(third)
                       ? read_dbase_file(third, preset_translate_choice(options))
                       : -2;
        });
    }
    reset_record_store_state();
    return 0;
}
