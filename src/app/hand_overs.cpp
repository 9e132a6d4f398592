#include "app/hand_overs.h"

#include "common/hand_over.h"
#include "library/library_extract.h"

namespace kovra {

void wire_core_hand_overs()
{
    hand_overs.choose_library_member = [](void* owner, const std::string& library_path, char kind,
                                          std::string& member_path) {
        member_path = library_path;
        return extract_library_file(owner, member_path, kind);
    };
}

} // namespace kovra
