// Test main of the core tests: every test starts from the modules' start
// state.

#include "support/state_reset.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    kovra::test::install_state_reset();
    return RUN_ALL_TESTS();
}
