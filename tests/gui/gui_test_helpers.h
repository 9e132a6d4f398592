#pragma once
// The one helper kit of the window tests: finding a named control, running
// a body once a window is up (a modal dialog, a named one, one of a class,
// or a popup), closing what a test left open, and moving the keyboard focus
// as the user does, also where the offscreen platform has no active window
// to deliver focus changes. Kept in one header: two different inline
// definitions of one name in kovra::test would break the one-definition
// rule across test_gui.

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace kovra::test {

template <class T> T* child(QWidget* w, const char* name)
{
    T* c = w ? w->findChild<T*>(name) : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Closes every modal window and popup still open.
inline void close_modals()
{
    while (QWidget* w = QApplication::activePopupWidget())
        w->close();
    while (QWidget* w = QApplication::activeModalWidget())
        w->close();
}

// Runs body on the first widget that find returns, looking every few
// milliseconds for about two seconds; fails when none comes. Afterwards the
// widget is closed if body left it open, so that a failing check never
// leaves a dialog waiting for a click that will not come. (Each look
// schedules the next one: nothing holds itself alive after the test.)
inline void when_up(std::function<QWidget*()> find, std::function<void(QWidget*)> body,
                    const QString& what = "a modal window", int tries = 400)
{
    QTimer::singleShot(tries == 400 ? 0 : 5, [find, body, what, tries] {
        if (QWidget* w = find()) {
            QPointer<QWidget> up(w);
            body(w);
            if (up && up->isVisible())
                up->close();
        } else if (tries > 0) {
            when_up(find, body, what, tries - 1);
        } else {
            ADD_FAILURE() << "no " << what.toStdString() << " appeared";
            close_modals();
        }
    });
}

// Runs body once the next modal window is up.
inline void when_modal(std::function<void(QWidget*)> body)
{
    when_up([] { return QApplication::activeModalWidget(); }, std::move(body));
}

// Runs body once a modal window of that object name is up.
inline void when_named(const QString& name, std::function<void(QWidget*)> body)
{
    when_up(
        [name]() -> QWidget* {
            QWidget* w = QApplication::activeModalWidget();
            return w && w->objectName() == name ? w : nullptr;
        },
        std::move(body), "modal window " + name);
}

// Runs body once a modal window of class T is up.
template <class T> void when_modal_is(std::function<void(T*)> body)
{
    when_up([] { return qobject_cast<T*>(QApplication::activeModalWidget()); },
            [body](QWidget* w) { body(static_cast<T*>(w)); },
            QString("modal ") + T::staticMetaObject.className());
}

// One focus change delivered by hand to w.
inline void send_focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
{
    QFocusEvent e(type, reason);
    QApplication::sendEvent(w, &e);
}

// The focus comes into w, as by Tab.
inline void enter(QWidget* w)
{
    send_focus(w, QEvent::FocusIn);
}

// The focus comes into w and leaves it for the next control, as by Tab.
inline void leave(QWidget* w)
{
    send_focus(w, QEvent::FocusIn);
    send_focus(w, QEvent::FocusOut);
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
    if (by_hand && by_hand != w)
        send_focus(by_hand, QEvent::FocusOut);
    send_focus(w, QEvent::FocusIn);
    by_hand = w;
}

} // namespace kovra::test
