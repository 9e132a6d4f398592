#include "support/state_reset.h"
#include "app/module_state.h"
#include "common/hand_over.h"

#include <gtest/gtest.h>

namespace kovra::test {

namespace {

class StateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        reset_all_module_state();
        // A test that plugs in a hand-over of its own does so for itself.
        hand_overs = HAND_OVERS{};
    }
};

} // namespace

void install_state_reset()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new StateReset);
}

} // namespace kovra::test
