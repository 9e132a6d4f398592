#include "setup/setup_model.h"
#include "setup_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kovra {
namespace {

TEST(SetupOptionTable, CoversOffsetsFiveToSeventyTwoInFileOrder)
{
    std::set<std::string> names;
    std::size_t expected_offset = setup_options_offset;
    for (const SETUP_OPTION& option : setup_option_table) {
        EXPECT_EQ(option.offset, expected_offset) << option.name;
        ++expected_offset;
        EXPECT_TRUE(names.insert(option.name).second) << "twice: " << option.name;
    }
    EXPECT_EQ(expected_offset, setup_texts_offset);
    EXPECT_EQ(setup_texts_offset, 73u);
}

TEST(SetupOptionTable, NamedOffsetsAndDefaultsMatchTheTerminal)
{
    struct Case {
        const char* name;
        std::size_t offset;
        int default_value;
    };
    // A sample across the table, FLOW_CONTROL included: it sits after
    // lcd_contrast, not beside the other transmission options.
    const Case cases[] = {
        {"C39FLAGS", 5, 1},        {"UPCFLAGS", 6, 31},      {"SUPFLAGS", 8, 6},
        {"I25_FL_1", 10, 6},       {"C128FLAGS", 14, 5},     {"BTERM", 18, 2},
        {"EDITTYPE", 27, 11},      {"READDLY", 32, 10},      {"OFFTIME", 37, 5},
        {"PCTYPEID", 46, 1},       {"PROTOCOLX", 56, 1},     {"SERFMTX", 57, 0},
        {"BAUDRATEX", 58, 5},      {"SERDUPX", 63, 1},       {"EOT_DELAY", 66, 0},
        {"key_click_flag", 67, 1}, {"lcd_contrast", 68, 50}, {"FLOW_CONTROL", 69, 2},
        {"LTRIGGER", 70, 2},       {"RTRIGGER", 71, 2},      {"REREAD", 72, 0},
    };
    for (const Case& c : cases) {
        const SETUP_OPTION* found = nullptr;
        for (const SETUP_OPTION& option : setup_option_table)
            if (std::string(option.name) == c.name)
                found = &option;
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->offset, c.offset) << c.name;
        EXPECT_EQ(int{found->default_value}, c.default_value) << c.name;
    }
}

TEST(SetupOptionTable, DefaultsAgreeWithTheStructure)
{
    const SETUP_OPTIONS fresh;
    for (const SETUP_OPTION& option : setup_option_table)
        EXPECT_EQ(int{fresh.*option.member}, int{option.default_value}) << option.name;
    for (const SETUP_TEXT& text : setup_text_table)
        EXPECT_EQ(fresh.*text.member, text.default_value) << text.name;
}

TEST(SetupTextTable, OrderCapacitiesAndForms)
{
    struct Case {
        const char* name;
        std::size_t capacity;
        SetupTextForm form;
    };
    const Case cases[] = {
        {"PREAMBLEB", 33, SetupTextForm::notation}, {"POSTAMBLEB", 33, SetupTextForm::notation},
        {"PHONENUM", 30, SetupTextForm::as_typed},  {"MODEMINIT", 100, SetupTextForm::notation},
        {"SOT_TEXT", 251, SetupTextForm::decoded},  {"EOT_TEXT", 251, SetupTextForm::decoded},
    };
    ASSERT_EQ(setup_text_table.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_STREQ(setup_text_table[i].name, cases[i].name);
        EXPECT_EQ(setup_text_table[i].capacity, cases[i].capacity) << cases[i].name;
        EXPECT_EQ(setup_text_table[i].form, cases[i].form) << cases[i].name;
    }
    EXPECT_EQ(SETUP_OPTIONS{}.MODEMINIT, "AT&F&C1");
}

TEST(ResetSetups, PutsEveryOptionAndTextBackToItsDefault)
{
    const SETUP_OPTIONS unusual = test::unusual_setup();
    // The helper must move every value, or the reset is not fully tested.
    const SETUP_OPTIONS fresh;
    for (const SETUP_OPTION& option : setup_option_table)
        EXPECT_NE(int{unusual.*option.member}, int{fresh.*option.member}) << option.name;
    for (const SETUP_TEXT& text : setup_text_table)
        EXPECT_NE(unusual.*text.member, fresh.*text.member) << text.name;

    setup = unusual;
    reset_setups();
    test::expect_same_setup(fresh, setup);
    setup = SETUP_OPTIONS{};
}

} // namespace
} // namespace kovra
