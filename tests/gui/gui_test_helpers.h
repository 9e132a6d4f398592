#pragma once
// Helpers every window test may share: finding a named control, closing
// modal windows left open, and running a body once a modal window is up.
// Kept in one place: two different inline definitions of one name in
// kovra::test would break the one-definition rule across test_gui.

#include <QApplication>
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

inline void close_modals()
{
    while (QWidget* w = QApplication::activeModalWidget())
        w->close();
}

// Runs body once the next modal window is up; fails when none comes
// within about a second.
inline void when_modal(std::function<void(QWidget*)> body, int tries = 200)
{
    QTimer::singleShot(5, [body, tries] {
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
