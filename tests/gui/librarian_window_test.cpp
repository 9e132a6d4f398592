// The librarian window and the File Extraction dialog, driven as a user
// would: the list, the buttons' states, the questions, and a library
// member opened through the dialog by the setup and program readers.

#include "app/hand_overs.h"
#include "common/commands.h"
#include "common/hand_over.h"
#include "gui_test_helpers.h"
#include "library/file_extraction_dialog.h"
#include "library/librarian_window.h"
#include "library/library_fixtures.h"
#include "library/qt_library_module.h"
#include "program/program_load.h"
#include "program/program_model.h"
#include "setup/setup_file_commands.h"
#include "setup/setup_model.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace kovra {
namespace {

using test::operator+;

class LibrarianGui : public test::LibraryTest {
protected:
    void TearDown() override
    {
        test::close_modals();
        hand_overs = HAND_OVERS{};
        test::LibraryTest::TearDown();
    }

    QStringList lines(QListWidget* list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    bool save_enabled(LibrarianWindow& w) const
    {
        for (QAction* a : w.menu()->actions().front()->menu()->actions())
            if (a->data().toInt() == cmd_file_save)
                return a->isEnabled();
        return false;
    }
    // Files of the temporary folder the readers' copies go to.
    std::size_t temporary_files() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp_.path()))
            ++n;
        return n;
    }

    test::ScriptedFileDialogs dialogs_;
};

TEST_F(LibrarianGui, StartsEmptyAndAddEnablesSaveAndSelectsTheFile)
{
    dir_.write("ORDERS.PGK", test::program_file("ORDERS"));
    LibrarianWindow w;
    EXPECT_EQ(w.windowTitle(), "Librarian");
    EXPECT_EQ(lines(w.list()), QStringList{"<<END OF LIST>>"});
    EXPECT_FALSE(w.insert_button()->isEnabled());
    EXPECT_FALSE(w.delete_button()->isEnabled());
    EXPECT_FALSE(save_enabled(w));

    dialogs_.answer(dir_.file("ORDERS.PGK"));
    QTest::mouseClick(w.add_button(), Qt::LeftButton);
    ASSERT_EQ(dialogs_.requests().size(), 1u);
    EXPECT_EQ(dialogs_.requests()[0].title, "Add");
    EXPECT_EQ(dialogs_.requests()[0].filters[0].description, "Kovra Files(*.PGK;*.LKK;*.CFK)");
    EXPECT_EQ(lines(w.list()),
              (QStringList{QString::fromStdString(dir_.file("ORDERS.PGK")), "<<END OF LIST>>"}));
    EXPECT_EQ(w.list()->currentRow(), 0);
    EXPECT_TRUE(w.insert_button()->isEnabled());
    EXPECT_TRUE(w.delete_button()->isEnabled());
    EXPECT_TRUE(save_enabled(w));

    // Selecting the end marker turns Insert and Delete off.
    w.list()->setCurrentRow(1);
    EXPECT_FALSE(w.insert_button()->isEnabled());
    EXPECT_FALSE(w.delete_button()->isEnabled());
}

TEST_F(LibrarianGui, ExitWithChangesAsksAndCancelKeepsTheWindow)
{
    dir_.write("ORDERS.PGK", test::program_file("ORDERS"));
    LibrarianWindow w;
    w.show();
    dialogs_.answer(dir_.file("ORDERS.PGK"));
    w.command(cmd_library_add);
    prompts_.answer(Answer::Cancel);
    w.command(cmd_exit);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Save Library Changes?");
    EXPECT_EQ(prompts_.boxes()[0].buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(w.isVisible());
    prompts_.answer(Answer::No);
    w.command(cmd_exit);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(LibrarianGui, SavedLibraryOpensAgainWithItsMembers)
{
    dir_.write("ALPHA.PGK", test::program_file("ALPHA"));
    dir_.write("BETA.LKK", test::lookup_file("BETA", {"ONE", "TWO"}));
    {
        LibrarianWindow w;
        dialogs_.answer(dir_.file("ALPHA.PGK"));
        w.command(cmd_library_add);
        dialogs_.answer(dir_.file("BETA.LKK"));
        w.command(cmd_library_add);
        dialogs_.answer(dir_.file("SHOP"));
        w.command(cmd_file_save);
        EXPECT_TRUE(dir_.exists("SHOP.lbk")) << "the extension is added";
        EXPECT_EQ(w.library_name()->text(), QString::fromStdString(dir_.file("SHOP.lbk")));
        EXPECT_TRUE(prompts_.boxes().empty());
    }
    LibrarianWindow w;
    dialogs_.answer(dir_.file("SHOP.lbk"));
    w.command(cmd_file_open);
    EXPECT_EQ(lines(w.list()), (QStringList{"ALPHA.PGK", "BETA.LKK", "<<END OF LIST>>"}));
    EXPECT_TRUE(save_enabled(w));
}

TEST_F(LibrarianGui, ExtractionDialogListsTheMembersAndOpenTakesTheFirst)
{
    dir_.write("SHOP.LBK",
               test::program_file("ALPHA") + test::lookup_file("BETA", {"X"}) + test::setup_file());
    EXTRACT_FILE_LIST files = build_extract_file_list(dir_.file("SHOP.LBK"));
    FileExtractionDialog d(files);
    EXPECT_EQ(d.windowTitle(), "File Extraction");
    EXPECT_EQ(lines(d.list()),
              (QStringList{"Program (ALPHA)", "Lookup (BETA)", "Setup", "<<END OF LIST>>"}));
    EXPECT_EQ(d.list()->currentRow(), 0);
    EXPECT_TRUE(d.open_button()->isEnabled());
    d.list()->setCurrentRow(3);
    EXPECT_FALSE(d.open_button()->isEnabled()) << "the end marker is no member";
    d.list()->setCurrentRow(0);
    QTest::mouseClick(d.open_button(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.chosen(), 0);
}

// Open Setup handed a library offers its setup in the File Extraction
// dialog, loads the chosen member and leaves no temporary copy behind.
TEST_F(LibrarianGui, OpenSetupTakesTheChosenMemberOfALibrary)
{
    wire_core_hand_overs();
    use_file_extraction_dialog();
    dir_.write("PLANT.LBK", test::program_file("ALPHA") + test::setup_file(3));
    reset_setups();
    dialogs_.answer(dir_.file("PLANT.LBK"));
    QStringList shown;
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<FileExtractionDialog*>(w);
        ASSERT_NE(d, nullptr);
        shown = lines(d->list());
        QTest::mouseClick(d->open_button(), Qt::LeftButton);
    });
    std::string title;
    EXPECT_TRUE(open_setup_command([&](const std::string& t) { title = t; }));
    EXPECT_EQ(shown, (QStringList{"Setup", "<<END OF LIST>>"})) << "only the reader's kind";
    EXPECT_EQ(title, "Kovra Programmer V1.17 (PLANT.LBK)");
    EXPECT_EQ(setup.*setup_option_table[0].member, 3);
    EXPECT_EQ(temporary_files(), 0u);
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(LibrarianGui, ProgramReaderTakesTheChosenMemberAndCancelLeavesNothing)
{
    wire_core_hand_overs();
    use_file_extraction_dialog();
    dir_.write("TWO.LBK", test::program_file("ALPHA") + test::program_file("BETA"));
    test::when_modal([&](QWidget* w) {
        auto* d = qobject_cast<FileExtractionDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->list()->setCurrentRow(1);
        QTest::mouseClick(d->open_button(), Qt::LeftButton);
    });
    EXPECT_EQ(load_program_file(dir_.file("TWO.LBK")), 1);
    EXPECT_EQ(program_name(program.program_header), "BETA");
    EXPECT_EQ(temporary_files(), 0u);

    test::when_modal([](QWidget* w) { w->close(); });
    EXPECT_EQ(load_program_file(dir_.file("TWO.LBK")), -1);
    EXPECT_EQ(temporary_files(), 0u);
}

} // namespace
} // namespace kovra
