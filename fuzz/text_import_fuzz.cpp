// The text importer on arbitrary content: every input gives one of the
// importer's answers, every record is printable text within the record
// buffer, and the count matches the store. The same file read in parts (as
// large files are) gives the very same records and result, and so does the
// import straight into a lookup file's form.
//
// The input's first byte is the choice (import_choice.h): the cleaning
// switches, the fields, and the one way of reading the file again. The rest
// is the file.

#include "fuzz_files.h"
#include "import_choice.h"
#include "records/record_import.h"
#include "records_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    if (size == 0)
        return 0;
    const std::uint8_t* file = data + 1;
    const std::size_t length = size - 1;
    const fuzz::ImportChoice choice(data[0], length);
    const IMPORT_OPTIONS options = choice.options();

    // Line by line, the reference.
    fuzz::start_records();
    record_import.import_part_size = 0;
    RecordInput in;
    if (!in.open_memory(file, length))
        return 0;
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
    const std::vector<std::string> whole = fuzz::store_texts();

    const std::uint64_t part_size = choice.part_size(length);
    const fuzz::ReadingThreads threads(choice.threads);
    if (choice.way == fuzz::ImportChoice::Way::parts) {
        // In parts, into the store: the same answer.
        fuzz::start_records();
        record_import.import_part_size = part_size;
        RecordInput again;
        if (!again.open_memory(file, length) ||
            read_text_ascii_file(again, preset_translate_choice(options)) != result ||
            fuzz::store_texts() != whole)
            __builtin_trap();
    } else if (choice.way == fuzz::ImportChoice::Way::sink) {
        // Straight into a lookup file's form: the bytes saving those
        // records gives, and the store left alone.
        fuzz::check_import_through_sink(part_size, result, whole, [&] {
            RecordInput again;
            return again.open_memory(file, length)
                       ? read_text_ascii_file(again, preset_translate_choice(options))
                       : -2;
        });
    }
    reset_record_store_state();
    return 0;
}
