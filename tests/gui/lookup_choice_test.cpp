// The way in from the field definition editor: which dialog a definition
// opens, the Lookup Choice dialog, and what comes back; and the Kovra
// Display box the editor embeds.

#include "gui_test_helpers.h"
#include "program/lookup/lookup_dialog_state.h"
#include "program/lookup/qt_lookup_definition.h"
#include "program/program_model.h"
#include "support/scripted_prompts.h"
#include "widgets/qt_lcd_preview.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::close_modals;
using test::when_modal;

void click(QWidget* dialog, const char* name)
{
    if (auto* b = dialog->findChild<QAbstractButton*>(name))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        ADD_FAILURE() << "no " << name << " in " << dialog->windowTitle().toStdString();
}

class LookupEntry : public ::testing::Test {
protected:
    test::ScriptedPrompts prompts;
    PROGRAM_STATE prog;
    void TearDown() override
    {
        close_modals();
        lookup_dialogs = LOOKUP_DIALOG_STATE{};
    }
};

TEST_F(LookupEntry, ChoiceOfATableGoesOnToTheTableDialog)
{
    QStringList titles;
    bool file_first = false;
    when_modal([&](QWidget* choice) {
        titles << choice->windowTitle();
        auto* file = choice->findChild<QRadioButton*>("choice_file");
        file_first = file && file->isChecked();
        click(choice, "choice_table");
        when_modal([&](QWidget* table) {
            titles << table->windowTitle();
            EXPECT_TRUE(lookup_dialogs.new_lookup);
            click(table, "ok");
            close_modals();
        });
        click(choice, "ok");
    });
    const LookupDefinitionResult r = run_lookup_definition(nullptr, "", prog);
    EXPECT_EQ(titles.join("|").toStdString(), "Lookup Choice|Lookup Table Definition");
    EXPECT_TRUE(file_first);
    // Confirmed without any input, it still counts as changed.
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.text, "T");
    EXPECT_FALSE(lookup_dialogs.new_lookup);
}

TEST_F(LookupEntry, ChoiceOfAFileGoesOnToTheFileDialog)
{
    FIELD_DEFINITION* f = prog.fields.append();
    init_field(*f);
    f->input_source = SOURCE_LOOKUP_FILE;
    QString title;
    when_modal([&](QWidget* choice) {
        when_modal([&](QWidget* file) {
            title = file->windowTitle();
            if (auto* name = file->findChild<QLineEdit*>("file_name"))
                name->setText("PARTS");
            click(file, "ok");
            close_modals();
        });
        click(choice, "ok");
    });
    const LookupDefinitionResult r = run_lookup_definition(nullptr, "XYZ", prog);
    EXPECT_EQ(title.toStdString(), "Lookup File Definition");
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.text, "F,PARTS,1,1,1,1,1");
}

TEST_F(LookupEntry, CancelledChoiceLeavesAnEmptyText)
{
    when_modal([&](QWidget* choice) {
        click(choice, "cancel");
        close_modals();
    });
    const LookupDefinitionResult r = run_lookup_definition(nullptr, "GARBAGE", prog);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.text, "");
}

TEST_F(LookupEntry, TableAndFileDefinitionsOpenTheirDialogDirectly)
{
    struct Case {
        const char* definition;
        const char* title;
    };
    for (const Case& c :
         {Case{"T,A", "Lookup Table Definition"}, Case{"t,a", "Lookup Table Definition"},
          Case{"FA,P", "Lookup File Definition"}, Case{"fa,p", "Lookup File Definition"}}) {
        QString title;
        when_modal([&](QWidget* d) {
            title = d->windowTitle();
            click(d, "cancel");
            close_modals();
        });
        const LookupDefinitionResult r = run_lookup_definition(nullptr, c.definition, prog);
        EXPECT_EQ(title.toStdString(), c.title) << c.definition;
        EXPECT_FALSE(r.changed) << c.definition;
        EXPECT_EQ(r.text, c.definition) << "a cancelled dialog gives the text back";
    }
}

TEST_F(LookupEntry, ConfirmedFileDialogTextIsWhatTheEditorShows)
{
    QString title;
    when_modal([&](QWidget* d) {
        if (auto* c = d->findChild<QCheckBox*>("partial_matches"))
            c->click();
        click(d, "ok");
        close_modals();
    });
    const LookupDefinitionResult r = run_lookup_definition(nullptr, "fa,parts,2", prog);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.text, "FAP,parts,2,1,1,1,1");
}

TEST(KovraDisplay, FourLinesWithTheEmptyCellGlyph)
{
    LcdPreviewBox box;
    EXPECT_EQ(box.title().toStdString(), "Kovra Display");
    const QString e = QString(QChar(lcd_empty_glyph));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box.line_text(i), e.repeated(20)) << i;
    box.set_lines({"NAME:____" + std::string(11, '\x7f'), "A&&B" + std::string(17, '\x7f'),
                   std::string(20, '\x7f'), ""});
    EXPECT_EQ(box.line_text(0), "NAME:____" + e.repeated(11));
    EXPECT_EQ(box.line_text(1), "A&B" + e.repeated(17));
    EXPECT_EQ(box.line_text(3), e.repeated(20));
    // The cells line up: every character the display shows, the empty
    // cell's glyph among them, takes the same width.
    const QFont f = box.findChild<QLabel*>("lcd_line_0")->font();
    EXPECT_TRUE(cells_line_up(f)) << QFontInfo(f).family().toStdString();
}

} // namespace
} // namespace kovra
