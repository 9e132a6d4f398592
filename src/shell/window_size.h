#pragma once
// The main window's remembered size, kept in the settings file.

namespace kovra {

struct WindowSize {
    int cx = 437;
    int cy = 86;
};

// [MAIN_WINDOW] CX and CY, defaults 437 and 86.
WindowSize read_mainwindow_size_values();
void write_mainwindow_size_values(const WindowSize& size);

} // namespace kovra
