#include "common/hand_over.h"

namespace kovra {

HAND_OVERS hand_overs;

} // namespace kovra
