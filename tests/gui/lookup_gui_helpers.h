#pragma once
// Helpers of the lookup dialog tests besides the shared ones: moving the
// focus the way the user does (also where the offscreen platform has no
// active window to deliver focus changes).

#include "gui_test_helpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace kovra::test {

// Moves the keyboard focus to w as Tab would. When the platform delivers
// no focus change (no active window), the change is delivered by hand so
// that the fields see leaving and entering as they do on a desktop.
inline void focus_widget(QWidget* w)
{
    static QPointer<QWidget> by_hand;
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() == w) {
        by_hand = nullptr;
        return;
    }
    if (by_hand && by_hand != w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(by_hand, &out);
    }
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
    by_hand = w;
}

} // namespace kovra::test
