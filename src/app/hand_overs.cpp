#include "app/hand_overs.h"

#include "common/hand_over.h"
#include "convert/luvan_frame.h"
#include "convert/luvan_lookup.h"
#include "convert/luvan_program.h"
#include "convert/luvan_setup.h"
#include "library/library_extract.h"
#include "records/record_file_state.h"
#include "records/record_store.h"

namespace kovra {

void wire_core_hand_overs()
{
    hand_overs.choose_library_member = [](void* owner, const std::string& library_path, char kind,
                                          std::optional<TempFile>& member) {
        LIBRARY_MEMBER_FILE chosen = open_library_member(owner, library_path, kind);
        if (chosen.ok())
            member = std::move(chosen.file);
        return chosen.result;
    };
    hand_overs.is_older_model_file = [](const std::vector<std::uint8_t>& bytes, char kind) {
        switch (kind) {
        case 'I':
            return is_luvan_program_file(bytes);
        case 'S':
            return is_luvan_setup_file(bytes);
        case 'R':
            return is_luvan_lookup_file(bytes);
        default:
            return false;
        }
    };
    hand_overs.convert_older_program = [](void*, const std::string& path) {
        return open_luvan_program_file(path);
    };
    hand_overs.convert_older_setup = &open_luvan_setup_file;
    hand_overs.convert_older_lookup = [](const std::string& path) {
        const LUVAN_LOOKUP_SINK sink{
            [](const std::string& name) { record_file.sys_file_name = name; },
            [](std::string_view record) { return add_record_entry(record); },
        };
        return read_luvan_lookup_file(path, sink);
    };
}

} // namespace kovra
