#pragma once

namespace kovra {

struct Point {
    int x = 0;
    int y = 0;
};

// Where a window of w by h goes on a screen whose usable width is W and
// usable height H (the client height of a full-screen window plus one menu
// bar): W and H are raised to w and h where the window is larger, and the
// window's corner is W/2 - w/2, H/2 - h/2, each half truncated towards zero.
Point center_position(int w, int h, int W, int H);

} // namespace kovra
