#include "common/center_position.h"

namespace kovra {

Point center_position(int w, int h, int W, int H)
{
    if (W < w)
        W = w;
    if (H < h)
        H = h;
    return Point{W / 2 - w / 2, H / 2 - h / 2};
}

} // namespace kovra
