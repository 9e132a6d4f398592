#include "platform/prompts.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

struct SafeCase {
    Buttons buttons;
    Answer answer;
};

const SafeCase safe_cases[] = {
    {Buttons::Ok, Answer::Ok},
    {Buttons::OkCancel, Answer::Cancel},
    {Buttons::YesNo, Answer::No},
    {Buttons::YesNoCancel, Answer::Cancel},
    {Buttons::RetryCancel, Answer::Cancel},
};

TEST(Prompts, WithNobodyToAskAQuestionIsAnErrorAnsweredSafely)
{
    set_prompts(nullptr);
    for (const SafeCase& c : safe_cases) {
        testing::internal::CaptureStderr();
        const Answer a =
            prompts().message_box("Save File Changes?", "Kovra", Icon::Question, c.buttons);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(a, c.answer) << static_cast<int>(c.buttons);
        EXPECT_NE(err.find("Save File Changes?"), std::string::npos) << err;
        if (c.buttons == Buttons::Ok)
            EXPECT_EQ(err.find("error"), std::string::npos) << err;
        else
            EXPECT_NE(err.find("error: a question with nobody to answer it"), std::string::npos)
                << err;
    }
}

TEST(ConsolePrompts, AnswersWithTheSafeChoiceAndSaysSo)
{
    ConsolePrompts console;
    testing::internal::CaptureStderr();
    EXPECT_EQ(console.message_box("Reset Setup to Defaults?", "Reset Setups", Icon::Question,
                                  Buttons::YesNo),
              Answer::No);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Reset Setups: Reset Setup to Defaults? [answered No: nobody to ask here]\n");

    // A message alone keeps its line breaks as real ones.
    testing::internal::CaptureStderr();
    EXPECT_EQ(console.message_box("Cannot Save Program File.\r\nOverlapping fields at Field #2!",
                                  "Save File", Icon::Exclamation, Buttons::Ok),
              Answer::Ok);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Save File: Cannot Save Program File.\nOverlapping fields at Field #2!\n");
}

TEST(SilentPrompts, WritesNothingAndCountsWhatItWasTold)
{
    SilentPrompts silent;
    set_prompts(&silent);
    testing::internal::CaptureStderr();
    for (const SafeCase& c : safe_cases)
        EXPECT_EQ(prompts().message_box("Invalid Lookup File!", "Open File", Icon::Exclamation,
                                        c.buttons),
                  c.answer)
            << static_cast<int>(c.buttons);
    prompts().beep();
    {
        ProgressScope progress("Import", "Reading", 10);
        progress.update(5);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    set_prompts(nullptr);
    EXPECT_EQ(silent.messages, 5);
    EXPECT_EQ(silent.questions, 4);
}

} // namespace
} // namespace kovra
