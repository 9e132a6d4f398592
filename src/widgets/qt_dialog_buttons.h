#pragma once

#include <initializer_list>

class QBoxLayout;
class QDialog;
class QPushButton;
class QString;
class QWidget;

namespace kovra {

struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// The "OK" button of a dialog, named "ok" and the dialog's default button.
QPushButton* make_ok_button(QWidget* parent);

// "OK" as above and "Cancel", named "cancel". The caller connects them.
OkCancelButtons make_ok_cancel_buttons(QWidget* parent);

// The one rule for Enter in every dialog: only the button the dialog names
// as its default (made by make_ok_button, or marked with setDefault) is
// pressed by Enter; every other push button of the dialog has Qt's
// auto-default turned off, so that Enter in a text box never presses a
// button merely because it came first or had the focus last. A dialog
// without a named default ignores Enter. Call it once the dialog's buttons
// are built.
void settle_default_button(QDialog* dialog);

enum class ButtonRowAlign { centre, right };

// Adds a row with the buttons in the given order, centred between two
// stretches or pushed to the right by one.
void add_button_row(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons,
                    ButtonRowAlign align = ButtonRowAlign::centre);

// An information box of the program's own (the About boxes): its lines
// centred in a sunken frame, named "about_text", over an "OK" that accepts
// it. The caller owns the dialog and shows it.
QDialog* make_framed_text_dialog(QWidget* parent, const char* object_name, const QString& title,
                                 const QString& text);

} // namespace kovra
