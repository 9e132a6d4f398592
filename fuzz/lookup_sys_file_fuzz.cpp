// The lookup system file reader on arbitrary content, through the lookup
// editor's recognition (so padding and libraries are met too): every input
// gives one of the reader's answers, and a file that loaded saves and loads
// again to the same records and name.

#include "common/hand_over.h"
#include "fuzz_files.h"
#include "platform/temp_file.h"
#include "records/edit_file.h"
#include "records/lookup_sys_file.h"
#include "records_fuzz_checks.h"

#include <string>
#include <vector>

namespace {

int copy_as_member(const std::string& library, std::optional<kovra::TempFile>& member)
{
    return kovra::fuzz::copy_to_temp(library, member);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    // Only inputs that reach the system file readers: the text import has
    // its own target.
    if (size < 5 || (data[4] != 'R' && data[4] != 'r' && data[4] != 'I' && data[4] != 'S'))
        return 0;
    fuzz::start_records();
    int result = 0;
    if (size % 8 == 1) {
        // One input in eight goes through a file and the editor's
        // recognition, where a library's member is copied and read back.
        const auto tmp = fuzz::input_file(data, size);
        if (!tmp)
            return 0;
        hand_overs.choose_library_member = [](void*, const std::string& library, char,
                                              std::optional<TempFile>& member) {
            return copy_as_member(library, member);
        };
        result =
            read_edit_file(tmp->path(), lookup_file_type,
                           [](std::vector<FIELD_DESCRIPTOR>&, IMPORT_SWITCHES&) { return false; });
        hand_overs = HAND_OVERS{};
    } else {
        // The rest from memory, at the reader's own speed.
        result = read_lookup_sys_file(std::vector<std::uint8_t>(data, data + size));
    }
    const std::uint32_t n = fuzz::walk_store();
    if (result > 0) {
        if (static_cast<std::uint32_t>(result) != n)
            __builtin_trap();
        if (lookup_records_too_long() == 0) {
            std::vector<std::string> before;
            for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
                before.push_back(record_text(p));
            const std::string name = record_file.sys_file_name;
            std::vector<std::uint8_t> image;
            if (!build_lookup_sys_image(image))
                __builtin_trap();
            free_memchunks();
            if (read_lookup_sys_file(image) != result || record_file.sys_file_name != name)
                __builtin_trap();
            std::size_t i = 0;
            for (RECORD_POS p = goto_first_record(); !is_end_position(p); p = goto_next_record(p))
                if (record_text(p) != before.at(i++))
                    __builtin_trap();
        }
    }
    reset_record_store_state();
    return 0;
}
