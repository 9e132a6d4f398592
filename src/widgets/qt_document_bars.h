#pragma once
// The "&File" menu and the document toolbar that every document window
// (programming, file editor, librarian) carries: New, Open, Save and Exit,
// with Ctrl+N, Ctrl+O and Ctrl+S, and the four toolbar buttons with their
// string-table tooltips. Each entry calls the window's command function with
// its command number.

#include <functional>

class QBoxLayout;
class QMenuBar;
class QToolBar;
class QWidget;

namespace kovra {

struct DocumentBars {
    QMenuBar* menu = nullptr;
    QToolBar* toolbar = nullptr;
};

// Builds both on window and puts them at the top of root (the menu as its
// menu bar, the toolbar as its first row).
DocumentBars add_document_bars(QWidget* window, QBoxLayout* root,
                               const std::function<void(int command)>& command);

// Enables or disables a command's menu entry and toolbar button together.
void set_document_command_enabled(const DocumentBars& bars, int command, bool enabled);

} // namespace kovra
