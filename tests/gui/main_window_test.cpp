#include "app/gui_registry.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "common/commands.h"
#include "common/directories.h"
#include "common/shell_state.h"
#include "common/version.h"
#include "gui_test_helpers.h"
#include "platform/memory_serial_device.h"
#include "setup/setup_model.h"
#include "shell/about_dialog.h"
#include "shell/main_window.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "widgets/qt_center.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kovra {
namespace {

TEST(MainWindowGui, TitleSizeMenuAndToolbar)
{
    test::FreshSettings fresh;
    register_all_commands();
    MainWindow w;
    EXPECT_EQ(w.windowTitle().toStdString(), "Kovra Programmer V1.17 (Default)");
    EXPECT_EQ(w.height(), 80);
    EXPECT_GE(w.width(), 437);

    QStringList top;
    for (QAction* a : w.menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top.join("|").toStdString(),
              "&Programming|Portable &Setup|&Editor|&Librarian|&Communications|&Monitor|&Help");

    QStringList tips;
    for (QAction* a : w.toolbar()->actions())
        tips << QString::number(a->data().toInt()) + "=" + a->toolTip();
    EXPECT_EQ(tips.join("|").toStdString(),
              "101=Programming|102=Lookup File Editor|103=Data File Editor|105=Librarian|"
              "108=Send File|109=Receive File|110=Auto Receive File|135=Upgrade Flash|"
              "136=Comm Monitor|106=Exit");
    EXPECT_EQ(w.toolbar()->iconSize(), QSize(29, 30));
}

// "text=number" for a command, "text>" for a sub-menu, "-" for a separator,
// depth marked with leading dots: the menus as the user opens them.
void list_menu(const QList<QAction*>& actions, int depth, QStringList& out)
{
    const QString dots(depth, '.');
    for (QAction* a : actions) {
        if (a->isSeparator())
            out << dots + "-";
        else if (a->menu()) {
            out << dots + a->text() + ">";
            list_menu(a->menu()->actions(), depth + 1, out);
        } else
            out << dots + a->text() + "=" + QString::number(a->data().toInt());
    }
}

TEST(MainWindowGui, TheMenusHoldEveryEntryInOrder)
{
    test::FreshSettings fresh;
    register_all_commands();
    MainWindow w;
    QStringList shown;
    list_menu(w.menuBar()->actions(), 0, shown);
    const QStringList expected = {
        "&Programming=101",
        "Portable &Setup>",
        ".Bar Codes>",
        "..Code 39=119",
        "..UPC=120",
        "..EAN=121",
        "..UPC/EAN Addons=122",
        "..I 2 of 5=123",
        "..Codabar=124",
        "..Code 128=125",
        "..Code 93=126",
        "..MSI/Plessey=127",
        "..Code 11=128",
        "..Termination Char=129",
        "..Preamble/Postamble=130",
        "..Bar Code Edit=131",
        "..Bar Code Beeper=132",
        "..Laser/CCD Options=133",
        "..Other Bar Code Options=134",
        ".Communications=114",
        ".Laser/CCD Options=133",
        ".Other Setup=115",
        ".-",
        ".Open Setup=116",
        ".Save Setup=117",
        ".Reset Setup=118",
        "&Editor>",
        ".Lookup File=102",
        ".Data File=103",
        "&Librarian=105",
        "&Communications>",
        ".Setup=107",
        ".Send File=108",
        ".Receive File=109",
        ".Auto Receive=110",
        ".Upgrade Flash=135",
        "&Monitor=136",
        "&Help>",
        ".Help Topics=155",
        ".-",
        ".About RurorO=156",
    };
    EXPECT_EQ(shown.join("\n").toStdString(), expected.join("\n").toStdString());
}

TEST(MainWindowGui, UnlistedCommandsDoNothing)
{
    test::FreshSettings fresh;
    test::ScriptedPrompts prompts;
    register_all_commands();
    MainWindow w;
    w.show();
    for (int c : {0, 100, 104, 113, 137, 140, 150, 151, 152, 153, 154, 157, 200}) {
        EXPECT_FALSE(MainWindow::has_handler(c)) << c;
        w.dispatch(c);
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST(MainWindowGui, AboutBoxOpensFromTheHelpMenuAndClosesWithOk)
{
    test::FreshSettings fresh;
    register_all_commands();
    MainWindow w;
    w.show();
    QString title, text;
    bool ok_default = false;
    test::when_modal([&](QWidget* d) {
        title = d->windowTitle();
        if (auto* l = d->findChild<QLabel*>("about_text"))
            text = l->text();
        auto* ok = d->findChild<QPushButton*>("ok");
        ok_default = ok && ok->isDefault();
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        test::close_modals();
    });
    QAction* about = nullptr;
    for (QMenu* m : w.menus())
        for (QAction* a : m->actions())
            if (a->data().toInt() == cmd_about)
                about = a;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text().toStdString(), "About RurorO");
    about->trigger();
    EXPECT_EQ(title.toStdString(), "About Kovra Programmer");
    EXPECT_TRUE(text.startsWith("Kovra Programmer(32-bit)\n"));
    // The version is the project's, the one --version prints.
    EXPECT_EQ(text.split('\n').value(1).toStdString(),
              std::string("Version ") + KOVRA_VERSION + " for Linux");
    EXPECT_TRUE(ok_default);
}

TEST(MainWindowGui, ExitStoresTheSize)
{
    test::FreshSettings fresh;
    register_all_commands();
    auto* w = new MainWindow;
    QSignalSpy quit(w, &MainWindow::quit_requested);
    w->show();
    w->resize(600, 200);
    QApplication::processEvents();
    w->dispatch(cmd_exit);
    QApplication::processEvents();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_NE(fresh.ini_text().find("[MAIN_WINDOW]\nCX=600\nCY=200\n"), std::string::npos)
        << fresh.ini_text();
    delete w;
}

TEST(MainWindowGui, SendFromTheCommandLineEndsTheProgramAfterItsWindow)
{
    test::FreshSettings fresh;
    register_all_commands();
    MainWindow w;
    w.show();
    int opened = 0;
    MainWindow::register_command(cmd_send_file, [&](MainWindow&) { ++opened; });
    QSignalSpy spy(&w, &MainWindow::command_dispatched);
    shell.command_line_options_flag = 1;
    w.dispatch(cmd_send_file);
    QApplication::processEvents();
    EXPECT_EQ(opened, 1);
    ASSERT_GE(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), cmd_exit);

    // Without the flag the program goes on.
    spy.clear();
    shell.command_line_options_flag = 0;
    w.show();
    w.dispatch(cmd_send_file);
    QApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
    register_all_commands();
}

// CX and CY without digits read as 0. The window cannot be smaller than its
// menu and toolbar need, and it is centred at the size it really gets: where
// a window asked for that size from the start is centred.
TEST(MainWindowGui, RememberedSizeTooSmallGivesTheSmallestWindowCentred)
{
    test::FreshSettings fresh;
    register_all_commands();
    const auto start = [&](const std::string& ini, MainWindow& w) {
        fresh.set_ini_text(ini);
        read_mainwindow_size(&w);
        center_window(&w);
        w.show();
        QApplication::processEvents();
    };
    MainWindow tiny;
    start("[MAIN_WINDOW]\nCX=junk\nCY=0\n", tiny);
    const QSize least = tiny.minimumSizeHint().expandedTo(tiny.minimumSize());
    EXPECT_GT(least.width(), 0);
    EXPECT_EQ(tiny.size(), least);

    MainWindow exact;
    start("[MAIN_WINDOW]\nCX=" + std::to_string(least.width()) +
              "\nCY=" + std::to_string(least.height()) + "\n",
          exact);
    EXPECT_EQ(exact.size(), least);
    EXPECT_EQ(tiny.pos(), exact.pos()) << "not centred at its real size";
}

// Whether every top-level entry of the menu bar is on show (none behind the
// bar's extension button).
void expect_every_menu_visible(MainWindow& w, const char* when)
{
    QMenuBar* bar = w.menuBar();
    for (QAction* a : bar->actions()) {
        const QRect r = bar->actionGeometry(a);
        EXPECT_TRUE(r.isValid() && bar->rect().contains(r))
            << when << ": " << a->text().toStdString();
    }
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(b->isVisible()) << when << ": the extension button is shown";
}

TEST(MainWindowGui, EveryMenuIsVisibleAtFirstStartAndAtTheSmallestWidth)
{
    test::FreshSettings fresh;
    register_all_commands();
    MainWindow first;
    read_mainwindow_size(&first);
    first.show();
    QApplication::processEvents();
    expect_every_menu_visible(first, "first start");
    EXPECT_GE(first.width(), 437);

    // Made as narrow as it goes, the window still shows every menu.
    first.resize(100, first.height());
    QApplication::processEvents();
    expect_every_menu_visible(first, "narrowest");

    // A remembered size that is wider still is kept.
    const int wide = first.minimumWidth() + 150;
    fresh.set_ini_text("[MAIN_WINDOW]\nCX=" + std::to_string(wide) + "\nCY=120\n");
    MainWindow remembered;
    read_mainwindow_size(&remembered);
    EXPECT_EQ(remembered.size(), QSize(wide, 120));
}

// The usable height is that of a full-screen window's client area (the work
// area less a title bar) plus one menu bar. A window as large as the work
// area therefore sits at its corner, not pushed below the bottom edge.
TEST(CenterWindow, WindowAsLargeAsTheWorkAreaSitsAtItsCorner)
{
    const QRect avail = QApplication::primaryScreen()->availableGeometry();
    QWidget w;
    w.resize(avail.size());
    center_window(&w);
    EXPECT_EQ(w.pos(), avail.topLeft());

    // A small window is centred across, and within a menu bar's height of
    // the middle down.
    QWidget small;
    small.resize(200, 100);
    center_window(&small);
    EXPECT_EQ(small.x(), avail.x() + avail.width() / 2 - 100);
    EXPECT_LE(std::abs(small.y() - (avail.y() + avail.height() / 2 - 50)), 12);
}

// A file named with -S= or -R= while no window takes it must not stay waiting:
// the next window that reads the flag (the programming window) would take the
// file to send as the program to open.
TEST(MainWindowGui, CommandLineSendOrReceiveEndsTheProgramWhateverTheOutcome)
{
    test::FreshSettings fresh;
    test::ScriptedPrompts prompts;
    register_all_commands();
    // A port nobody can open: the transfer fails at once with its message.
    MemoryLine line;
    line.refuse_open(true);
    comm_hooks.make_device = [&line] { return line.device(0); };
    for (int command : {cmd_send_file, cmd_receive_file}) {
        MainWindow w;
        w.show();
        shell.command_line_options_flag = 1;
        shell.command_line_string = "/tmp/ORDERS.DAT";
        prompts.answer(Answer::Ok);
        w.dispatch(command);
        ASSERT_EQ(prompts.boxes().size(), 1u) << command;
        EXPECT_EQ(prompts.boxes()[0].text, "Error Opening Com Port.");
        // The window closed by itself and left the flag for the main window.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(shell.command_line_options_flag, 1) << command;
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible()) << command; // the program ends
        prompts.clear();
    }
    reset_comm_state();
}

// Start-up reads the communication settings and the directories, then puts
// every module at its start; the settings just read stay in force.
TEST(MainWindowGui, StartUpKeepsTheCommSettingsAndDirectoriesItRead)
{
    test::FreshSettings fresh;
    fresh.set_ini_text("[COMM]\nBAUDRATE=57600\nPROTOCOL=0\n[DIRECT]\nP_DIRECT=/srv/kovra/\n"
                       "S_DIRECT=/srv/out/\n");
    setup.C39FLAGS = 0;
    load_module_settings();
    read_directory_setup();
    reset_module_state();
    EXPECT_EQ(comm_setup.baudrate, 57600u);
    EXPECT_EQ(comm_setup.protocol, 0u);
    EXPECT_EQ(directories.prog_directory, "/srv/kovra/");
    EXPECT_EQ(directories.send_directory, "/srv/out/");
    EXPECT_EQ(setup.C39FLAGS, 1); // the setup is at its defaults
    reset_comm_state();
}

} // namespace
} // namespace kovra
