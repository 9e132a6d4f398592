#pragma once

class QGroupBox;
class QLineEdit;
class QWidget;

namespace kovra {

class LcdLines;

struct LookupErrorGroup {
    QGroupBox* box = nullptr;
    LcdLines* preview = nullptr;  // "error_preview"
    QLineEdit* message = nullptr; // "error_message"
};

// The "Error Message Display" group both lookup dialogs show: the message
// as the terminal's two lines over the box it is typed in. The caller
// attaches the box to its notation and places the group.
LookupErrorGroup make_lookup_error_group(QWidget* parent);

} // namespace kovra
