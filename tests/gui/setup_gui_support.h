#pragma once
// Shared by the setup dialog tests: running a body once a modal window is
// up, closing whatever is left open, and the setup put back around a test.

#include "setup/setup_model.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kovra::setup_gui {

inline void close_modals()
{
    while (QWidget* w = QApplication::activeModalWidget())
        w->close();
}

// Runs body on the next modal window once it is up, then closes whatever
// modal is still open so a failing check never hangs the run.
inline void when_modal(std::function<void(QWidget*)> body)
{
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [body, attempt](int tries) {
        if (QWidget* w = QApplication::activeModalWidget()) {
            body(w);
            close_modals();
        } else if (tries > 0) {
            QTimer::singleShot(10, [attempt, tries] { (*attempt)(tries - 1); });
        } else {
            ADD_FAILURE() << "no modal window appeared";
        }
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(100); });
}

// The setup at its defaults before and after each test.
class SetupGuiTest : public ::testing::Test {
protected:
    void SetUp() override { setup = SETUP_OPTIONS{}; }
    void TearDown() override
    {
        close_modals();
        setup = SETUP_OPTIONS{};
    }
};

} // namespace kovra::setup_gui
