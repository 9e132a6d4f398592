#pragma once
// The setup dialogs' number field: the value in a read-only box with the
// number box's arrows (SpinArrows) beside it. The arrows, the mouse wheel and
// the Up and Down keys in the box step the value by the rules of
// common/number_field.h; at a limit that beeps, the system beep sounds
// through prompts().

#include "common/number_field.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kovra {
class SpinArrows;
}

namespace kovra {

class NumberField : public QWidget {
    Q_OBJECT
public:
    explicit NumberField(const NumberFieldSpec& desc, QWidget* parent = nullptr);

    int value() const { return value_; }
    // Shows value in the display form; does not count as a user change.
    void set_value(int value);
    // One press of the upper (direction > 0) or lower arrow.
    void step(int direction);

    QLineEdit* display() const { return display_; }
    // The arrows' buttons, named "up" and "down".
    QToolButton* up_button() const;
    QToolButton* down_button() const;

signals:
    // The user moved the value.
    void value_changed(int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberFieldSpec spec_;
    int value_ = 0;
    QLineEdit* display_;
    SpinArrows* arrows_;
};

} // namespace kovra
