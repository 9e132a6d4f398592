#include "app/hand_overs.h"

#include "common/hand_over.h"
#include "library/library_extract.h"
#include "records/record_file_state.h"

namespace kovra {

namespace {

// The lookup reader's way to a library member: the library's chooser,
// offered the lookup files of the library.
int lookup_library_member(const std::string& library, std::string& member_path)
{
    if (!hand_overs.choose_library_member)
        return 0;
    return hand_overs.choose_library_member(nullptr, library, 'R', member_path);
}

} // namespace

void wire_core_hand_overs()
{
    hand_overs.choose_library_member = [](void* owner, const std::string& library_path, char kind,
                                          std::string& member_path) {
        member_path = library_path;
        return extract_library_file(owner, member_path, kind);
    };
    record_file_hooks.extract_library_file = &lookup_library_member;
}

} // namespace kovra
