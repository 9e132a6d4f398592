#pragma once
// Tests that need a program from outside (a peer such as lrzsz, or a tool
// that writes files for the importers) skip without it, except under CI.

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace kovra::test {

// True when CI runs the tests (CI=true, as scripts/test.sh sets). There the
// peers are among the installed test packages, so a missing one is a fault
// of the set-up, not a reason to skip.
inline bool peers_required()
{
    const char* ci = std::getenv("CI");
    return ci && (std::string(ci) == "true" || std::string(ci) == "1");
}

// Skips the test when a peer it needs is not there (its program missing, no
// pseudo-terminal for it), or fails it under CI.
#define KOVRA_NEED_PEER(available, why)                                                            \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (::kovra::test::peers_required()) {                                                 \
                GTEST_FAIL() << (why) << " (CI=true, so this fails instead of skipping)";          \
            } else {                                                                               \
                GTEST_SKIP() << (why);                                                             \
            }                                                                                      \
        }                                                                                          \
    } while (false)

} // namespace kovra::test
