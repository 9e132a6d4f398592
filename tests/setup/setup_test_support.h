#pragma once
// Shared by the setup tests: a known non-default setup, comparison of two
// setups option by option, and the fixture that resets the module state.

#include "common/hand_over.h"
#include "setup/setup_model.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kovra::test {

// Every option at a value other than its default, flag bytes with the bits
// no dialog shows set, and texts that use every byte value but zero.
inline SETUP_OPTIONS unusual_setup()
{
    SETUP_OPTIONS s;
    std::size_t i = 0;
    for (const SETUP_OPTION& option : setup_option_table) {
        s.*option.member = static_cast<std::uint8_t>(0x80 + 3 * i);
        ++i;
    }
    s.C39FLAGS = 0xE1; // bits 5 to 7 belong to no check box
    s.C128FLAGS = 0xF8;
    s.PREAMBLEB = "/0DPRE//";
    s.POSTAMBLEB = std::string(32, 'P');
    s.PHONENUM = "555-0100";
    s.MODEMINIT = "ATZ/0D";
    for (int b = 1; b <= 250; ++b)
        s.SOT_TEXT.push_back(static_cast<char>(b));
    for (int b = 255; b >= 251; --b)
        s.EOT_TEXT.push_back(static_cast<char>(b));
    return s;
}

inline void expect_same_setup(const SETUP_OPTIONS& expected, const SETUP_OPTIONS& actual)
{
    for (const SETUP_OPTION& option : setup_option_table)
        EXPECT_EQ(int{expected.*option.member}, int{actual.*option.member}) << option.name;
    for (const SETUP_TEXT& text : setup_text_table)
        EXPECT_EQ(expected.*text.member, actual.*text.member) << text.name;
}

// The file this program writes for the default setup, byte for byte.
inline const std::vector<std::uint8_t>& golden_default_file()
{
    static const std::vector<std::uint8_t> bytes = {
        0x00, 0x00, 0x00, 0x56, 0x53, 0x01, 0x1F, 0x1F, 0x06, 0x01, 0x06, 0x00, 0x00, 0x01, 0x05,
        0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x02, 0x01,
        0x03, 0x00, 0x0A, 0x00, 0x01, 0x01, 0x01, 0x05, 0x00, 0x00, 0x00, 0x05, 0x01, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x00,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x32, 0x02, 0x02, 0x02, 0x00, 0x00, 0x00,
        0x00, 0x41, 0x54, 0x26, 0x46, 0x26, 0x43, 0x31, 0x00, 0x00, 0x00, 0xC6, 0x44};
    return bytes;
}

// Puts the setup and the hand-over hooks back to their start state around
// every test, and answers message boxes from a script.
class SetupStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setup = SETUP_OPTIONS{};
        hand_overs = HAND_OVERS{};
    }
    void TearDown() override
    {
        setup = SETUP_OPTIONS{};
        hand_overs = HAND_OVERS{};
    }

    ScriptedPrompts prompts_;
    TempDir dir_;
};

} // namespace kovra::test
