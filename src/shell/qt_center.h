#pragma once

class QWidget;

namespace kovra {

// Centres a window on the screen it is on, as every dialog does when it
// opens (see center_position for the rule).
void center_window(QWidget* window);

// The main window, owner of message boxes raised when no other window is
// active; nullptr before it exists.
QWidget* main_window_widget();
void set_main_window_widget(QWidget* w);

} // namespace kovra
