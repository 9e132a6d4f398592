// The document-window flow with a document of its own: when "Save File
// Changes?" is asked, and what each answer lets happen.

#include "support/scripted_prompts.h"
#include "widgets/document_flow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kovra {
namespace {

// A document that records what the flow asked it to do.
struct Document {
    bool changed = false;
    bool save_works = true;
    std::string log;

    DocumentActions actions()
    {
        return {
            .is_changed = [this] { return changed; },
            .save =
                [this] {
                    log += "save ";
                    if (save_works)
                        changed = false;
                    return save_works;
                },
            .clear =
                [this] {
                    log += "clear ";
                    return true;
                },
            .load =
                [this] {
                    log += "load ";
                    return true;
                },
        };
    }
};

enum class Command { new_document, open_document, exit_document };

bool run(DocumentFlow& flow, Command c)
{
    switch (c) {
    case Command::new_document:
        return flow.new_document();
    case Command::open_document:
        return flow.open_document();
    case Command::exit_document:
        return flow.exit_document();
    }
    return false;
}

TEST(DocumentFlow, UnsavedWorkIsAskedAboutBeforeNewOpenAndExit)
{
    struct Case {
        const char* name;
        bool changed;
        std::optional<Answer> answer; // none: no question expected
        bool save_works;
        bool goes_on;
        const char* log; // what the document was asked, before the command's own step
    };
    const Case cases[] = {
        {"unchanged", false, std::nullopt, true, true, ""},
        {"no", true, Answer::No, true, true, ""},
        {"yes, saved", true, Answer::Yes, true, true, "save "},
        {"yes, save refused", true, Answer::Yes, false, false, "save "},
        {"cancel", true, Answer::Cancel, true, false, ""},
    };
    const struct {
        Command command;
        const char* step; // the command's own step
    } commands[] = {{Command::new_document, "clear "},
                    {Command::open_document, "load "},
                    {Command::exit_document, ""}};
    for (const auto& command : commands) {
        for (const Case& c : cases) {
            test::ScriptedPrompts prompts;
            Document doc;
            doc.changed = c.changed;
            doc.save_works = c.save_works;
            if (c.answer)
                prompts.answer(*c.answer);
            DocumentFlow flow(doc.actions());
            const std::string where = std::string(c.name) + " / " + command.step;
            EXPECT_EQ(run(flow, command.command), c.goes_on) << where;
            const std::string expected = std::string(c.log) + (c.goes_on ? command.step : "");
            EXPECT_EQ(doc.log, expected) << where;
            if (c.answer) {
                ASSERT_EQ(prompts.boxes().size(), 1u) << where;
                EXPECT_EQ(prompts.boxes()[0].text, "Save File Changes?");
                EXPECT_EQ(prompts.boxes()[0].caption, "Kovra Programmer V1.17");
                EXPECT_EQ(prompts.boxes()[0].buttons, Buttons::YesNoCancel);
                EXPECT_EQ(prompts.boxes()[0].icon, Icon::Question);
            } else {
                EXPECT_TRUE(prompts.boxes().empty()) << where;
            }
        }
    }
}

TEST(DocumentFlow, SaveSavesWithoutAQuestionAndTellsWhetherItWrote)
{
    test::ScriptedPrompts prompts;
    Document doc;
    doc.changed = true;
    DocumentFlow flow(doc.actions());
    EXPECT_TRUE(flow.save_document());
    doc.save_works = false;
    EXPECT_FALSE(flow.save_document());
    EXPECT_EQ(doc.log, "save save ");
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST(DocumentFlow, NewThatTheDocumentDeclinesReportsNoChange)
{
    test::ScriptedPrompts prompts;
    Document doc;
    DocumentActions actions = doc.actions();
    actions.clear = [] { return false; };
    DocumentFlow flow(actions);
    EXPECT_FALSE(flow.new_document());
}

} // namespace
} // namespace kovra
