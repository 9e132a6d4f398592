#pragma once

class QWidget;

namespace kovra {

// Centres a window on the screen it is on, as every dialog does when it
// opens (see center_position for the rule).
void center_window(QWidget* window);

} // namespace kovra
