#include "common/hand_over.h"

namespace kovra {

HAND_OVERS hand_overs;

int take_library_member(void* owner, const std::string& library_path, char kind,
                        std::optional<TempFile>& member)
{
    member.reset();
    if (!hand_overs.choose_library_member)
        return 0;
    const int chosen = hand_overs.choose_library_member(owner, library_path, kind, member);
    if (chosen == 1 && !member)
        return 0;
    if (chosen != 1)
        member.reset();
    return chosen;
}

} // namespace kovra
