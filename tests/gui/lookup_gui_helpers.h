#pragma once
// Helpers of the lookup dialog tests: finding controls, moving the focus
// the way the user does (also where the offscreen platform has no active
// window to deliver focus changes), and answering modal dialogs.

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace kovra::test {

template <class T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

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

inline void close_modals()
{
    while (QWidget* w = QApplication::activeModalWidget())
        w->close();
}

// Runs body once the next modal window is up.
inline void when_modal(std::function<void(QWidget*)> body, int tries = 100)
{
    QTimer::singleShot(10, [body, tries] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            body(w);
            return;
        }
        if (tries > 0)
            when_modal(body, tries - 1);
        else
            ADD_FAILURE() << "no modal window appeared";
    });
}

} // namespace kovra::test
