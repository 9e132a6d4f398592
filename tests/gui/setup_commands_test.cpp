#include "app/gui_registry.h"
#include "common/commands.h"
#include "common/directories.h"
#include "setup/setup_model.h"
#include "setup_gui_support.h"
#include "shell/main_window.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace kovra {
namespace {

using setup_gui::when_modal;

const std::string app = "Kovra Programmer V1.17";

class SetupCommandsGui : public setup_gui::SetupGuiTest {
protected:
    void SetUp() override
    {
        SetupGuiTest::SetUp();
        saved_dirs_ = directories;
        directories.config_directory = files_.path() + "/";
        register_all_commands();
        window_ = std::make_unique<MainWindow>();
        window_->show();
    }
    void TearDown() override
    {
        window_.reset();
        directories = saved_dirs_;
        SetupGuiTest::TearDown();
    }
    std::string title() const { return window_->windowTitle().toStdString(); }
    void write_setup_file(const std::string& name)
    {
        const auto image = setup_file_image();
        files_.write(name, image);
    }

    test::FreshSettings fresh_;
    test::TempDir files_;
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs dialogs_;
    DIRECTORIES saved_dirs_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(SetupCommandsGui, EverySetupCommandOpensItsDialogAndCancelChangesNothing)
{
    const std::vector<std::pair<int, const char*>> dialogs = {
        {111, "Non Portable Mode"},
        {112, "Keyboard Wedge Setup"},
        {114, "Communications Setup"},
        {115, "Other Setup"},
        {119, "Code 39 Options"},
        {120, "UPC Options"},
        {121, "EAN Options"},
        {122, "UPC/EAN Addon Options"},
        {123, "Interleaved 2 of 5 Options"},
        {124, "Codabar Options"},
        {125, "Code 128 Options"},
        {126, "Code 93 Options"},
        {127, "MSI/PLESSEY Options"},
        {128, "Code11 Options"},
        {129, "Term Char Options"},
        {130, "Preamble/Postamble Options"},
        {131, "Bar Code Edit Options"},
        {132, "Bar Code Beep Options"},
        {133, "Laser/CCD Options"},
        {134, "Other Options"},
    };
    for (const auto& [command, expected] : dialogs) {
        QString seen;
        bool modal = false;
        int off_centre = -1;
        when_modal([&](QWidget* d) {
            seen = d->windowTitle();
            // Modal over the main window (not over a window beside it such
            // as the monitor), and centred across the screen.
            modal = d->windowModality() == Qt::WindowModal && d->parentWidget() &&
                    d->parentWidget()->window() == window_.get();
            const QRect screen = d->screen()->availableGeometry();
            off_centre = std::abs(d->frameGeometry().center().x() - screen.center().x());
            // Change every check box, then Cancel.
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                if (b->isCheckable())
                    b->click();
            QTest::mouseClick(d->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        });
        window_->dispatch(command);
        EXPECT_EQ(seen.toStdString(), expected) << command;
        EXPECT_TRUE(modal) << command;
        EXPECT_LE(off_centre, 1) << command;
        const SETUP_OPTIONS defaults;
        for (const SETUP_OPTION& o : setup_option_table)
            EXPECT_EQ(int{defaults.*o.member}, int{setup.*o.member}) << command << " " << o.name;
        EXPECT_EQ(title(), app + " (Default)");
    }
}

TEST_F(SetupCommandsGui, LaserEntryOfBothMenusOpensTheSameDialog)
{
    int found = 0;
    for (QMenu* m : window_->menus())
        for (QAction* a : m->findChildren<QAction*>())
            if (a->data().toInt() == cmd_laser_ccd && a->text() == "Laser/CCD Options")
                ++found;
    EXPECT_EQ(found, 2);
    QString seen;
    when_modal([&](QWidget* d) {
        seen = d->windowTitle();
        d->close();
    });
    for (QMenu* m : window_->menus())
        for (QAction* a : m->actions())
            if (a->data().toInt() == cmd_laser_ccd)
                a->trigger();
    EXPECT_EQ(seen.toStdString(), "Laser/CCD Options");
}

TEST_F(SetupCommandsGui, OkInADialogStoresItsOptions)
{
    when_modal([&](QWidget* d) {
        d->findChild<QComboBox*>("BEEPTN")->setCurrentIndex(3);
        d->findChild<QComboBox*>("BEEPTM")->setCurrentIndex(0);
        QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    window_->dispatch(cmd_bar_code_beeper);
    EXPECT_EQ(setup.BEEPTN, 3);
    EXPECT_EQ(setup.BEEPTM, 0);
}

TEST_F(SetupCommandsGui, OpenSetupNamesTheFileInTheTitleOnlyOnSuccess)
{
    setup.C39FLAGS = 0x1F;
    write_setup_file("STORE1.CFK");
    setup = SETUP_OPTIONS{};

    dialogs_.answer(files_.file("STORE1.CFK"));
    window_->dispatch(cmd_open_setup);
    EXPECT_EQ(title(), app + " (STORE1.CFK)");
    EXPECT_EQ(setup.C39FLAGS, 0x1F);

    // A file that is not a setup: its message, the title stays.
    files_.write("NOTES.CFK", std::string("this is no setup file at all"));
    dialogs_.answer(files_.file("NOTES.CFK"));
    prompts_.answer(Answer::Ok);
    window_->dispatch(cmd_open_setup);
    EXPECT_EQ(title(), app + " (STORE1.CFK)");
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    EXPECT_EQ(prompts_.boxes()[0].text, "Not a Valid Setup File!");
    EXPECT_EQ(prompts_.boxes()[0].caption, "Open File");

    // Cancel: nothing happens.
    prompts_.clear();
    dialogs_.answer(std::nullopt);
    window_->dispatch(cmd_open_setup);
    EXPECT_EQ(title(), app + " (STORE1.CFK)");
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(SetupCommandsGui, SaveSetupAppendsCfkOnlyWhenThePathHasNoPoint)
{
    dialogs_.answer(files_.file("STORE1"));
    window_->dispatch(cmd_save_setup);
    EXPECT_TRUE(files_.exists("STORE1.cfk"));
    EXPECT_EQ(title(), app + " (STORE1)");

    std::filesystem::create_directories(files_.file("SET.UPS"));
    dialogs_.answer(files_.file("SET.UPS/STORE2"));
    window_->dispatch(cmd_save_setup);
    EXPECT_TRUE(files_.exists("SET.UPS/STORE2"));
    EXPECT_FALSE(files_.exists("SET.UPS/STORE2.cfk"));
    EXPECT_EQ(title(), app + " (STORE2)");
    EXPECT_EQ(directories.config_directory, files_.file("SET.UPS/"));
}

TEST_F(SetupCommandsGui, ResetSetupNoLeavesTitleAndOptionsYesRestoresDefaults)
{
    write_setup_file("STORE1.CFK");
    dialogs_.answer(files_.file("STORE1.CFK"));
    window_->dispatch(cmd_open_setup);
    setup.EDITTYPE = 3;
    setup.PHONENUM = "5550100";

    prompts_.answer(Answer::No);
    window_->dispatch(cmd_reset_setup);
    EXPECT_EQ(title(), app + " (STORE1.CFK)");
    EXPECT_EQ(setup.EDITTYPE, 3);
    EXPECT_EQ(setup.PHONENUM, "5550100");

    prompts_.answer(Answer::Yes);
    prompts_.answer(Answer::Ok); // the confirmation
    window_->dispatch(cmd_reset_setup);
    EXPECT_EQ(title(), app + " (Default)");
    EXPECT_EQ(setup.EDITTYPE, 11);
    EXPECT_EQ(setup.PHONENUM, "");
    ASSERT_EQ(prompts_.boxes().size(), 3u);
    EXPECT_EQ(prompts_.boxes()[2].text, "Setup Reset to Defaults.");
    EXPECT_EQ(prompts_.boxes()[2].caption, "Reset Setups");
}

TEST_F(SetupCommandsGui, StartUpPutsTheSetupAtItsDefaults)
{
    setup.C39FLAGS = 0;
    setup.MODEMINIT = "ATZ";
    reset_module_state();
    EXPECT_EQ(setup.C39FLAGS, 1);
    EXPECT_EQ(setup.MODEMINIT, "AT&F&C1");
}

} // namespace
} // namespace kovra
