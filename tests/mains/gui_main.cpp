// Test main of the window tests: one QApplication on the offscreen platform
// for every test of the program, and every test from the modules' start
// state.

#include "support/state_reset.h"

#include <QApplication>

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kovra::test::install_state_reset();
    return RUN_ALL_TESTS();
}
