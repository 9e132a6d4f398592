#pragma once
// INTPROC: digit-only number boxes. A box takes the digits 0 to 9 and
// Backspace; any other typed character is refused with a beep. Pasted text
// with anything but digits is refused too, so a box never holds a letter.
//
// SpinArrows: the two small arrows beside a number box that step its value
// (the window decides what a step does). The mouse wheel over the arrows, or
// over a box they watch, steps as the arrows do.

#include <QObject>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QWheelEvent;

namespace kovra {

// Makes edit a digit-only box with at most max_digits digits (0: no limit).
void INTPROC(QLineEdit* edit, int max_digits = 0);

class SpinArrows : public QWidget {
    Q_OBJECT
public:
    // Object names "<name>_up" and "<name>_down" for the two arrows.
    SpinArrows(const QString& name, QWidget* parent = nullptr);
    QToolButton* up_arrow() const { return up_; }
    QToolButton* down_arrow() const { return down_; }

    // The wheel over box steps too.
    void watch_wheel(QWidget* box);

signals:
    void stepped(bool up);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One step for each notch; a fine-grained wheel adds up to notches.
    void wheel(QWheelEvent* event);

    QToolButton* up_;
    QToolButton* down_;
    int wheel_angle_ = 0;
};

} // namespace kovra
