#pragma once
// Shared by the setup dialog tests: the setup put back around a test.

#include "gui_test_helpers.h"
#include "setup/setup_model.h"

#include <gtest/gtest.h>

namespace kovra::setup_gui {

using test::close_modals;
using test::when_modal;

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
