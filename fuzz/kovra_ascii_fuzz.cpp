// The Kovra ASCII reader on arbitrary content, in the data editor (line 1
// "D") and the lookup editor (line 1 "L"): every input gives one of the
// reader's answers, and a list that loaded saves and loads again to the same
// records and names, names that a lookup system file holds as they are.

#include "fuzz_files.h"
#include "platform/temp_file.h"
#include "records/edit_file.h"
#include "records/kovra_ascii_file.h"
#include "records/record_input.h"
#include "records/record_lines.h"
#include "records_fuzz_checks.h"

#include <array>
#include <string>
#include <vector>

namespace {

std::vector<std::string> records()
{
    using namespace kovra;
    std::vector<std::string> out;
    for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
        out.push_back(record_text(p));
    return out;
}

// Line 1 of the form: "L" or "D" alone, as the editor of the kind reads it.
bool first_line_names(kovra::RecordInput& in, bool lookup)
{
    using namespace kovra;
    std::array<char, kovra_ascii_line_size> line{};
    std::size_t length = 0;
    bool cut = false;
    return read_line(in, line.data(), line.size(), &length, &cut) == 1 && length == 1 &&
           (line[0] | 0x20) == (lookup ? 'l' : 'd');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    const bool lookup = size > 0 && (data[0] == 'L' || data[0] == 'l');
    const int type = lookup ? lookup_file_type : data_file_type;
    // From memory: the first line names the form, then its reader.
    RecordInput in;
    in.open_memory(data, size);
    if (!first_line_names(in, lookup))
        return 0;
    fuzz::start_records();
    const int result = read_kovra_ascii_form(in, type);
    const std::uint32_t n = fuzz::walk_store();
    if (result > 0 && static_cast<std::uint32_t>(result) != n)
        __builtin_trap();
    // A name ends at its first zero byte, as a lookup system file's header
    // holds it: converting between the forms keeps the name.
    if (record_file.sys_file_name.find('\0') != std::string::npos ||
        record_file.data_program_name.find('\0') != std::string::npos)
        __builtin_trap();
    if (result > 0 && size > 1 && (data[0] | 0x20) == (lookup ? 'l' : 'd') &&
        (data[1] == '\r' || data[1] == '\n') && ascii_records_unfit() == 0) {
        const std::vector<std::string> before = records();
        const std::string name = record_file.sys_file_name;
        const std::string program = record_file.data_program_name;
        std::string image;
        if (!build_kovra_ascii_image(type, name, image))
            __builtin_trap();
        free_memchunks();
        RecordInput again;
        again.open_memory(reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
        if (!first_line_names(again, lookup) || read_kovra_ascii_form(again, type) != result ||
            records() != before || record_file.sys_file_name != name ||
            record_file.data_program_name != program)
            __builtin_trap();
    }
    reset_record_store_state();
    return 0;
}
