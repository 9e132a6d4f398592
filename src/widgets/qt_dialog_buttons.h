#pragma once

#include <initializer_list>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace kovra {

// Whether a dialog's Cancel button may become the default button while it
// has the focus (Qt's auto-default), so that Enter presses it; the lookup
// dialogs keep Enter on OK wherever the focus is.
enum class CancelAutoDefault { automatic, off };

struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// The "OK" button of a dialog, named "ok" and the dialog's default button.
QPushButton* make_ok_button(QWidget* parent);

// "OK" as above and "Cancel", named "cancel". The caller connects them.
OkCancelButtons make_ok_cancel_buttons(QWidget* parent,
                                       CancelAutoDefault cancel = CancelAutoDefault::automatic);

enum class ButtonRowAlign { centre, right };

// Adds a row with the buttons in the given order, centred between two
// stretches or pushed to the right by one.
void add_button_row(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons,
                    ButtonRowAlign align = ButtonRowAlign::centre);

} // namespace kovra
