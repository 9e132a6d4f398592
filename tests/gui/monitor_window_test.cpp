// The comm monitor as a user drives it: its menus and what they grey during
// a capture, the nine settings dialogs writing their keys, the PC's keys
// turned into texts, a capture from a pseudo-terminal with bytes the test
// writes, Load, Save and Print (to a PDF), scrolling, closing during a
// capture, and one window at a time from the main window's "&Monitor".

#include "app/gui_registry.h"
#include "common/commands.h"
#include "common/directories.h"
#include "gui_test_helpers.h"
#include "monitor/key_translation.h"
#include "monitor/monitor_about_dialog.h"
#include "monitor/monitor_lines.h"
#include "monitor/monitor_port.h"
#include "monitor/monitor_setting_dialog.h"
#include "monitor/monitor_settings.h"
#include "monitor/monitor_window.h"
#include "monitor/qt_monitor_keys.h"
#include "monitor/qt_monitor_view.h"
#include "platform/clock.h"
#include "platform/posix_serial_device.h"
#include "platform/qt_prompts.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace kovra {
namespace {

QStringList action_texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->text();
    return out;
}

std::vector<std::string> strings(std::initializer_list<const char*> list)
{
    return {list.begin(), list.end()};
}

// Runs the event loop until done() holds, for at most ms.
bool wait_until(const std::function<bool()>& done, int ms = 3000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A pseudo-terminal: the test is the terminal on the master side, the
// monitor opens the slave side by its path.
class Pty {
public:
    Pty()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = ::ptsname(master_);
    }
    ~Pty()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    const std::string& path() const { return path_; }
    bool send(const std::string& bytes) const
    {
        return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

private:
    int master_ = -1;
    std::string path_;
};

class MonitorWindowGui : public ::testing::Test {
protected:
    MonitorWindowGui() { directories.monitor_directory = dir.path(); }
    ~MonitorWindowGui() override
    {
        test::close_modals();
        set_monitor_printer_chooser({});
        // Deleting a window deletes its menus, which are top-level widgets
        // too: the list is looked at through guards.
        QList<QPointer<MonitorWindow>> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<MonitorWindow*>(w))
                left << m;
        for (const QPointer<MonitorWindow>& m : left)
            delete m.data();
    }
    // A new monitor window, shown.
    MonitorWindow* open()
    {
        auto* w = new MonitorWindow;
        w->show();
        return w;
    }
    std::string ini() const { return settings.ini_text(); }
    // The value of a [MONITOR] key in the settings file, "" when absent.
    std::string key(const std::string& name) const
    {
        const QRegularExpression re(QString("(^|\\n)%1=([^\\r\\n]*)").arg(name.c_str()));
        const auto m = re.match(QString::fromStdString(ini()));
        return m.hasMatch() ? m.captured(2).toStdString() : "";
    }
    void release(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 const QString& text = QString())
    {
        QKeyEvent e(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &e);
    }
    void press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
               const QString& text = QString())
    {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &e);
    }
    std::vector<std::string> lines(const MonitorWindow& w) const { return w.lines().lines(); }

    test::FreshSettings settings;
    test::ScriptedPrompts prompts;
    test::ScriptedFileDialogs dialogs;
    test::TempDir dir;
};

TEST_F(MonitorWindowGui, MenusTitleAndSizeAtCreation)
{
    MonitorWindow* w = open();
    EXPECT_EQ(w->windowTitle(), "Kovra Monitor--Capture Mode[OFF]");
    QStringList bar;
    for (QAction* a : w->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"Data", "Communications", "About"}));
    EXPECT_EQ(action_texts(w->data_menu()->actions()),
              QStringList({"Load Data", "Save Data", "Print Data", "Capture Data", "Exit"}));
    EXPECT_EQ(action_texts(w->communications_menu()->actions()),
              QStringList({"Serial Port [NONE]", "Baud Rate [9600]", "Parity [None]",
                           "Data Bits [8]", "Stop Bits [1]", "Use XON/XOFF [No]",
                           "Function Keys [Both]", "Special Keys [Both]", "Translate {CR} [Yes]"}));
    EXPECT_TRUE(w->load_action()->isEnabled());
    EXPECT_FALSE(w->save_action()->isEnabled());
    EXPECT_FALSE(w->print_action()->isEnabled());
    EXPECT_FALSE(w->capture_action()->isChecked());
    // The lines' area is exactly 16 line heights high.
    QApplication::processEvents();
    EXPECT_EQ(w->centralWidget()->height(), 16 * w->line_height());
    EXPECT_EQ(w->view()->height(), 16 * w->line_height());
    // Creation writes all nine keys back.
    for (const char* k : {"M_PORT", "M_BAUDRATE", "M_DATABITS", "M_STOPBITS", "M_PARITY", "M_XON",
                          "M_FKEYS", "M_SKEYS", "M_CR"})
        EXPECT_FALSE(key(k).empty()) << k;
}

TEST_F(MonitorWindowGui, ReadsTheSettingsFileWhenCreated)
{
    settings.set_ini_text("[MONITOR]\nM_PORT=2\nM_BAUDRATE=38400\nM_DATABITS=7\nM_STOPBITS=2\n"
                          "M_PARITY=2\nM_XON=1\nM_FKEYS=1\nM_SKEYS=2\nM_CR=0\n");
    MonitorWindow* w = open();
    EXPECT_EQ(
        action_texts(w->communications_menu()->actions()),
        QStringList({"Serial Port [COM:2]", "Baud Rate [38400]", "Parity [Odd]", "Data Bits [7]",
                     "Stop Bits [2]", "Use XON/XOFF [Yes]", "Function Keys [DC1-SUB]",
                     "Special Keys [8CH-9BH]", "Translate {CR} [No]"}));
}

TEST_F(MonitorWindowGui, CaptureGreysTheLineSettingsAndLoadSaveAndPrint)
{
    MonitorWindow* w = open();
    w->capture_action()->trigger();
    EXPECT_TRUE(w->capturing());
    EXPECT_EQ(w->windowTitle(), "Kovra Monitor--Capture Mode[ON]");
    EXPECT_TRUE(w->capture_action()->isChecked());
    EXPECT_FALSE(w->scroll_bar()->isVisible());
    for (QAction* a : {w->load_action(), w->save_action(), w->print_action()})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    for (int e = 1; e <= 9; ++e)
        EXPECT_EQ(w->setting_action(e)->isEnabled(), e >= 7) << e;
    EXPECT_TRUE(w->capture_action()->isEnabled());
    EXPECT_TRUE(w->exit_action()->isEnabled());

    w->capture_action()->trigger();
    EXPECT_FALSE(w->capturing());
    EXPECT_EQ(w->windowTitle(), "Kovra Monitor--Capture Mode[OFF]");
    EXPECT_FALSE(w->capture_action()->isChecked());
    EXPECT_TRUE(w->scroll_bar()->isVisible());
    for (QAction* a : {w->load_action(), w->save_action(), w->print_action()})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    for (int e = 1; e <= 9; ++e)
        EXPECT_TRUE(w->setting_action(e)->isEnabled()) << e;
}

TEST_F(MonitorWindowGui, StartingACaptureDiscardsTheLinesWithoutAsking)
{
    dir.write("old.cap", "LOADED\n");
    dialogs.answer(dir.file("old.cap"));
    MonitorWindow* w = open();
    w->load_data();
    ASSERT_EQ(lines(*w), strings({"LOADED"}));
    w->toggle_capture();
    EXPECT_TRUE(w->lines().empty());
    EXPECT_TRUE(prompts.boxes().empty());
}

// Each settings dialog: its title and choices, the value checked when it
// opens, OK storing the choice (menu text renewed, key written), Cancel
// keeping the value but still writing the key.
TEST_F(MonitorWindowGui, EachSettingsDialogStoresWithOkAndKeepsWithCancel)
{
    struct Case {
        int entry;
        const char* procedure;
        const char* title;
        QStringList choices;
        int checked_at_start;
        int choose;
        const char* key;
        const char* stored;
        const char* text;
    };
    const Case cases[] = {
        {1,
         "PORTPROC",
         "Com Port",
         {"None", "Com 1", "Com 2", "Com 3", "Com 4"},
         0,
         3,
         "M_PORT",
         "3",
         "Serial Port [COM:3]"},
        {2,
         "BAUDRATEPROC",
         "Baud Rate",
         {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"},
         5,
         0,
         "M_BAUDRATE",
         "300",
         "Baud Rate [300]"},
        {3, "DATABITSPROC", "Data Bits", {"7", "8"}, 1, 0, "M_DATABITS", "7", "Data Bits [7]"},
        {4, "STOPBITSPROC", "Stop Bits", {"1", "2"}, 0, 1, "M_STOPBITS", "2", "Stop Bits [2]"},
        {5,
         "PARITYPROC",
         "Parity",
         {"None", "Even", "Odd"},
         0,
         1,
         "M_PARITY",
         "1",
         "Parity [Even]"},
        {6, "XONPROC", "XON/XOFF", {"No", "Yes"}, 0, 1, "M_XON", "1", "Use XON/XOFF [Yes]"},
        {7,
         "FUNCPROC",
         "Function Keys",
         {"None", "DC1-SUB", "81H-8AH", "Both"},
         3,
         2,
         "M_FKEYS",
         "2",
         "Function Keys [81H-8AH]"},
        {8,
         "SPECIALPROC",
         "Special Keys",
         {"None", "01H-1FH", "8CH-9BH", "Both"},
         3,
         1,
         "M_SKEYS",
         "1",
         "Special Keys [01H-1FH]"},
        {9, "TRANSCRPROC", "Translate CR", {"No", "Yes"}, 1, 0, "M_CR", "0", "Translate {CR} [No]"},
    };
    MonitorWindow* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QString before = w->setting_action(c.entry)->text();
        // Cancel: the value stays, and its key is written all the same.
        settings.set_ini_text("");
        bool seen = false;
        test::when_modal_is<MonitorSettingDialog>([&](MonitorSettingDialog* d) {
            seen = true;
            EXPECT_EQ(d->objectName(), c.procedure);
            EXPECT_EQ(d->windowTitle(), c.title);
            QStringList shown;
            for (int i = 0; d->choice_button(i); ++i)
                shown << d->choice_button(i)->text();
            EXPECT_EQ(shown, c.choices);
            EXPECT_EQ(d->checked_choice(), c.checked_at_start);
            d->choice_button(c.choose)->click();
            d->cancel_button()->click();
        });
        w->setting_action(c.entry)->trigger();
        EXPECT_TRUE(seen);
        EXPECT_EQ(w->setting_action(c.entry)->text(), before);
        EXPECT_FALSE(key(c.key).empty()) << "Cancel writes the key too";
        EXPECT_NE(key(c.key), c.stored);

        // The frame's close box is Cancel.
        test::when_modal_is<MonitorSettingDialog>([&](MonitorSettingDialog* d) {
            d->choice_button(c.choose)->click();
            d->close();
        });
        w->setting_action(c.entry)->trigger();
        EXPECT_EQ(w->setting_action(c.entry)->text(), before);

        // OK stores the checked choice.
        test::when_modal_is<MonitorSettingDialog>([&](MonitorSettingDialog* d) {
            d->choice_button(c.choose)->click();
            d->ok_button()->click();
        });
        w->setting_action(c.entry)->trigger();
        EXPECT_EQ(w->setting_action(c.entry)->text(), c.text);
        EXPECT_EQ(key(c.key), c.stored);
    }
    EXPECT_EQ(mon_com_setup.parity, 1u);
    EXPECT_EQ(translate_cr, 0);
}

TEST_F(MonitorWindowGui, TheComPortDialogShowsTheDeviceOfTheCheckedPort)
{
    settings.set_ini_text("[PORTS]\nCOM2=/dev/ttyUSB7\n");
    MonitorWindow* w = open();
    bool seen = false;
    test::when_modal_is<MonitorSettingDialog>([&](MonitorSettingDialog* d) {
        seen = true;
        QLabel* note = d->choice_note();
        EXPECT_EQ(note->text(), "PC keys only");
        d->choice_button(2)->click();
        EXPECT_EQ(note->text(), "/dev/ttyUSB7");
        d->choice_button(1)->click();
        EXPECT_EQ(note->text(), "/dev/ttyS0");
        d->cancel_button()->click();
    });
    w->setting_action(1)->trigger();
    EXPECT_TRUE(seen);
    // The other dialogs have no such line.
    test::when_modal_is<MonitorSettingDialog>([&](MonitorSettingDialog* d) {
        EXPECT_TRUE(d->choice_note()->isHidden());
        d->cancel_button()->click();
    });
    w->setting_action(2)->trigger();
}

TEST_F(MonitorWindowGui, ABaudRateOutsideTheListChecksNothingAndOkWithoutAChoiceKeepsIt)
{
    settings.set_ini_text("[MONITOR]\nM_BAUDRATE=14400\n");
    MonitorWindow* w = open();
    EXPECT_EQ(w->setting_action(2)->text(), "Baud Rate [14400]");
    test::when_modal_is<MonitorSettingDialog>([&](MonitorSettingDialog* d) {
        EXPECT_EQ(d->checked_choice(), -1);
        d->ok_button()->click();
    });
    w->setting_action(2)->trigger();
    EXPECT_EQ(mon_com_setup.baudrate, 14400u);
    EXPECT_EQ(key("M_BAUDRATE"), "14400");
}

TEST_F(MonitorWindowGui, AboutMonitorShowsItsThreeLines)
{
    MonitorWindow* w = open();
    bool seen = false;
    test::when_named("MONABOUTPROC", [&](QWidget* d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), "About Monitor");
        EXPECT_EQ(test::child<QLabel>(d, "about_text")->text(),
                  "MONITOR(32-bit) is a Tech Support Utility.\n"
                  "MONITOR is primarily used to test data\n"
                  "that is transmitted from the Kovra Portable.");
        QPushButton* ok = test::child<QPushButton>(d, "ok");
        EXPECT_EQ(ok->text(), "OK");
        ok->click();
    });
    w->about_action()->trigger();
    EXPECT_TRUE(seen);
}

// ---- PC keys

TEST_F(MonitorWindowGui, KeysReleasedDuringACaptureBecomeTexts)
{
    MonitorWindow* w = open();
    QWidget* v = w->view();
    // Not capturing: keys show nothing.
    release(v, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(w->lines().empty());

    w->toggle_capture();
    release(v, Qt::Key_A, Qt::NoModifier, "a");
    // Shift with the 2 key gives the at sign.
    press(v, Qt::Key_Shift, Qt::ShiftModifier);
    release(v, Qt::Key_At, Qt::ShiftModifier, "@");
    release(v, Qt::Key_A, Qt::ShiftModifier, "A");
    release(v, Qt::Key_Shift);
    // Alt held with F4 released.
    press(v, Qt::Key_Alt, Qt::AltModifier);
    release(v, Qt::Key_F4, Qt::AltModifier);
    release(v, Qt::Key_Alt);
    // Ctrl and Alt with Delete.
    press(v, Qt::Key_Control, Qt::ControlModifier);
    press(v, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    release(v, Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier);
    release(v, Qt::Key_Alt, Qt::ControlModifier);
    release(v, Qt::Key_Control);
    // Num Lock and Caps Lock show nothing; presses alone show nothing.
    release(v, Qt::Key_NumLock);
    release(v, Qt::Key_CapsLock);
    press(v, Qt::Key_B, Qt::NoModifier, "b");
    // The keypad by its own codes, Tab and F1 as keys, not as focus and help.
    release(v, Qt::Key_7, Qt::KeypadModifier, "7");
    release(v, Qt::Key_Asterisk, Qt::KeypadModifier, "*");
    release(v, Qt::Key_Tab);
    release(v, Qt::Key_F1);
    // A key repeating while held is released once.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x", true);
    QApplication::sendEvent(v, &repeat);
    release(v, Qt::Key_Return);
    release(v, Qt::Key_PageUp);
    // The first line is full with {F1}: {CR} begins the next one, and
    // still ends it.
    EXPECT_EQ(lines(*w), strings({"a@A{Alt {F4}}{Ctrl Alt {DEL}}7*{tab}{F1}", "{CR}", "{PgUp}"}));
}

TEST_F(MonitorWindowGui, CapsLockTurnsTheLettersCase)
{
    MonitorWindow* w = open();
    QWidget* v = w->view();
    w->toggle_capture();
    // Caps Lock on, as the letters' texts show it.
    press(v, Qt::Key_CapsLock);
    release(v, Qt::Key_CapsLock);
    release(v, Qt::Key_A, Qt::NoModifier, "A");
    // Ctrl gives no letter in the text: the state Caps Lock was left in.
    press(v, Qt::Key_Control, Qt::ControlModifier);
    release(v, Qt::Key_B, Qt::ControlModifier, "\x02");
    release(v, Qt::Key_Control);
    // Shift with Caps Lock on gives the small letter.
    press(v, Qt::Key_Shift, Qt::ShiftModifier);
    release(v, Qt::Key_C, Qt::ShiftModifier, "c");
    release(v, Qt::Key_Shift);
    EXPECT_EQ(lines(*w), strings({"A{Ctrl B}c"}));
}

TEST_F(MonitorWindowGui, F1DuringACaptureIsAKeyNotTheManual)
{
    install_manual_key();
    MonitorWindow* w = open();
    w->toggle_capture();
    press(w->view(), Qt::Key_F1);
    release(w->view(), Qt::Key_F1);
    EXPECT_EQ(shown_help_window(), nullptr);
    EXPECT_EQ(lines(*w), strings({"{F1}"}));
}

// The key of the US layout by position where the platform gives one (the
// X11 and Wayland key codes), by symbol where it does not.
TEST(MonitorKeys, VirtualKeysByPositionAndBySymbol)
{
    struct Case {
        int qt_key;
        bool keypad;
        unsigned scan; // X11 key code (Linux input code + 8), 0: none
        int vk;
        const char* what;
    };
    const Case cases[] = {
        {Qt::Key_At, false, 0, '2', "Shift+2 on a US keyboard, no position"},
        {Qt::Key_QuoteDbl, false, 11, '2', "Shift+2 on a German keyboard"},
        {Qt::Key_Z, false, 29, 'Y', "the German Z sits where the US Y is"},
        {Qt::Key_Odiaeresis, false, 47, 186, "the German O umlaut is the US semicolon key"},
        {Qt::Key_Colon, false, 0, 186, "Shift+semicolon"},
        {Qt::Key_BraceRight, false, 0, 221, ""},
        {Qt::Key_AsciiTilde, false, 0, 192, ""},
        {Qt::Key_Bar, false, 0, 220, ""},
        {Qt::Key_Question, false, 0, 191, ""},
        {Qt::Key_A, false, 0, 'A', ""},
        {Qt::Key_A, false, 24, 'Q', "the French A sits where the US Q is"},
        {Qt::Key_Less, false, 94, 226, "the ISO key beside the left Shift"},
        {Qt::Key_5, true, 84, 101, "keypad 5 with Num Lock on"},
        {Qt::Key_Clear, true, 84, 12, "keypad 5 with Num Lock off"},
        {Qt::Key_Home, true, 79, 36, "keypad 7 with Num Lock off"},
        {Qt::Key_Comma, true, 91, 110, "a decimal key that types a comma"},
        {Qt::Key_Period, true, 0, 110, ""},
        {Qt::Key_Minus, true, 82, 109, ""},
        {Qt::Key_Slash, true, 106, 111, ""},
        {Qt::Key_Enter, true, 104, 13, ""},
        {Qt::Key_F4, false, 70, 115, ""},
        {Qt::Key_F24, false, 0, 135, ""},
        {Qt::Key_Backtab, false, 23, 9, "Shift+Tab"},
        {Qt::Key_Print, false, 107, 44, ""},
        {Qt::Key_ScrollLock, false, 78, 145, ""},
        {Qt::Key_NumLock, false, 77, 144, ""},
        {Qt::Key_Super_L, false, 133, 91, ""},
        {Qt::Key_unknown, false, 0, 0, "no key of the classic keyboard"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monitor_virtual_key(c.qt_key, c.keypad, c.scan, c.scan != 0), c.vk)
            << c.what << " key " << c.qt_key;
    // A code that is not an X11 key code is not read as one.
    EXPECT_EQ(monitor_virtual_key(Qt::Key_QuoteDbl, false, 11, false), 222);
}

// ---- Load, Save, Print

TEST_F(MonitorWindowGui, LoadCutsLongLinesAndUpdatesTheFolder)
{
    dir.write("long.cap", std::string(45, 'x') + "\r\nEND\n");
    dialogs.answer(dir.file("long.cap"));
    MonitorWindow* w = open();
    w->load_data();
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].description, "Monitor Capture Files(*.CAP)");
    EXPECT_EQ(r.filters[0].pattern, "*.cap");
    EXPECT_EQ(r.filters[1].description, "All Files(*.*)");
    EXPECT_EQ(r.filters[1].pattern, "*.*");
    EXPECT_EQ(r.start_dir, dir.path());
    EXPECT_TRUE(r.file_must_exist);
    EXPECT_EQ(lines(*w), strings({std::string(40, 'x').c_str(), "xxxxx", "END"}));
    EXPECT_EQ(directories.monitor_directory, dir.path()) << "no closing separator";
    EXPECT_TRUE(w->save_action()->isEnabled());
    EXPECT_TRUE(w->print_action()->isEnabled());
    EXPECT_EQ(w->view()->shown_lines(), (PaintedLines{1, 3}));
}

TEST_F(MonitorWindowGui, LoadReplacesTheLinesOnlyOnceAFileWasRead)
{
    dir.write("first.cap", "ONE\nTWO\n");
    dialogs.answer(dir.file("first.cap"));
    MonitorWindow* w = open();
    w->load_data();
    ASSERT_EQ(lines(*w), strings({"ONE", "TWO"}));

    // No to the question: no dialog.
    prompts.answer(Answer::No);
    w->load_data();
    EXPECT_EQ(dialogs.requests().size(), 1u);
    // Yes, then Cancel in the dialog: the lines stay.
    prompts.answer(Answer::Yes);
    dialogs.answer(std::nullopt);
    w->load_data();
    EXPECT_EQ(lines(*w), strings({"ONE", "TWO"}));
    // Yes, then a file that cannot be opened: said so, the lines stay.
    prompts.answer(Answer::Yes);
    prompts.answer(Answer::Ok);
    dialogs.answer(dir.file("gone.cap"));
    w->load_data();
    EXPECT_EQ(lines(*w), strings({"ONE", "TWO"}));
    ASSERT_EQ(prompts.boxes().size(), 4u);
    EXPECT_EQ(prompts.boxes()[0].text, "Overwrite Captured Data?");
    EXPECT_EQ(prompts.boxes()[0].caption, "Kovra Programmer");
    EXPECT_EQ(prompts.boxes()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompts.boxes()[3].text, "Cannot Open File!");
    EXPECT_EQ(prompts.boxes()[3].caption, "Open File");
    EXPECT_EQ(prompts.boxes()[3].icon, Icon::Exclamation);
}

TEST_F(MonitorWindowGui, SaveAddsTheExtensionAndLoadGivesTheSameLinesBack)
{
    MonitorWindow* w = open();
    prompts.answer(Answer::Ok);
    w->save_data();
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "No Captured Data to Save.");
    EXPECT_EQ(prompts.boxes()[0].caption, "Kovra Programmer");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Stop);
    EXPECT_TRUE(dialogs.requests().empty());
    prompts.clear();

    // A capture of 100 printable bytes and a line of exactly 40.
    w->toggle_capture();
    for (int i = 0; i < 100; ++i)
        write_serkey(w->lines(), static_cast<std::uint8_t>('A' + i % 26));
    write_serkey(w->lines(), 0x0d);
    for (int i = 0; i < 40; ++i)
        write_serkey(w->lines(), '9');
    w->toggle_capture();
    const std::vector<std::string> captured = lines(*w);
    ASSERT_EQ(captured.size(), 4u);
    EXPECT_EQ(captured[0].size(), 40u);
    EXPECT_EQ(captured[1].size(), 40u);
    EXPECT_EQ(captured[2].size(), 24u); // 20 letters and {CR}
    EXPECT_EQ(captured[3], std::string(40, '9'));

    dialogs.answer(dir.file("saved"));
    w->save_data();
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0].description, "Monitor Capture File (*.CAP)");
    EXPECT_TRUE(r.confirm_overwrite);
    ASSERT_TRUE(dir.exists("saved.cap"));
    std::string expected;
    for (const std::string& l : captured)
        expected += l + "\n";
    EXPECT_EQ(dir.read("saved.cap"), expected);
    EXPECT_EQ(directories.monitor_directory, dir.path());

    prompts.answer(Answer::Yes);
    dialogs.answer(dir.file("saved.cap"));
    w->load_data();
    EXPECT_EQ(lines(*w), captured);
}

TEST_F(MonitorWindowGui, ASaveThatCannotBeWrittenSaysSo)
{
    dir.write("a.cap", "A\n");
    dialogs.answer(dir.file("a.cap"));
    MonitorWindow* w = open();
    w->load_data();
    prompts.answer(Answer::Ok);
    dialogs.answer(dir.file("no/such/folder/b.cap"));
    w->save_data();
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Cannot Save File.\nFile Creation Error!");
    EXPECT_EQ(prompts.boxes()[0].caption, "Save File");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Exclamation);
}

int pdf_pages(const std::string& pdf)
{
    static const QRegularExpression page("/Type\\s*/Page(?![a-zA-Z])");
    int n = 0;
    auto it = page.globalMatch(QString::fromLatin1(pdf.data(), static_cast<int>(pdf.size())));
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

TEST_F(MonitorWindowGui, PrintPrintsEachPageAsManyTimesAsCopies)
{
    MonitorWindow* w = open();
    prompts.answer(Answer::Ok);
    w->print_data();
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "No Captured Data to Print.");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Stop);

    const std::string pdf = dir.file("out.pdf");
    int copies = 2;
    QString doc_name;
    set_monitor_printer_chooser([&](QPrinter& printer, QWidget*) {
        doc_name = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setCopyCount(copies);
        return true;
    });
    dir.write("one.cap", "FIRST LINE\nSECOND LINE\n");
    dialogs.answer(dir.file("one.cap"));
    w->load_data();
    w->print_data();
    EXPECT_EQ(doc_name, "Capture Data");
    EXPECT_EQ(pdf_pages(dir.read("out.pdf")), 2) << "one page, two copies";

    // Many lines: the pages as they fall, each twice in a row.
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "LINE " + std::to_string(i) + "\n";
    dir.write("many.cap", many);
    prompts.answer(Answer::Yes);
    dialogs.answer(dir.file("many.cap"));
    w->load_data();
    copies = 1;
    w->print_data();
    const int pages = pdf_pages(dir.read("out.pdf"));
    EXPECT_GT(pages, 1);
    copies = 2;
    w->print_data();
    EXPECT_EQ(pdf_pages(dir.read("out.pdf")), 2 * pages);

    // Cancel in the print dialog prints nothing.
    std::filesystem::remove(pdf);
    set_monitor_printer_chooser([](QPrinter&, QWidget*) { return false; });
    w->print_data();
    EXPECT_FALSE(dir.exists("out.pdf"));
}

// ---- scrolling

TEST_F(MonitorWindowGui, TheScrollBarMovesTheLinesShown)
{
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "L" + std::to_string(i) + "\n";
    dir.write("forty.cap", text);
    dialogs.answer(dir.file("forty.cap"));
    MonitorWindow* w = open();
    w->load_data();
    QScrollBar* s = w->scroll_bar();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(w->view()->shown_lines(), (PaintedLines{25, 40}));
    EXPECT_EQ(s->minimum(), 1);
    EXPECT_EQ(s->maximum(), 25); // thumb positions: line count - 15
    EXPECT_EQ(s->pageStep(), 16);
    EXPECT_EQ(s->value(), 25);

    s->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(w->lines().current_index(), 39u);
    EXPECT_EQ(s->value(), 24);
    s->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(w->lines().current_index(), 24u);
    s->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(w->lines().current_index(), 16u) << "not above the first page";
    EXPECT_EQ(s->value(), 1);
    EXPECT_EQ(w->view()->shown_lines(), (PaintedLines{1, 16}));
    s->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(w->lines().current_index(), 16u);
    s->triggerAction(QAbstractSlider::SliderPageStepAdd);
    s->triggerAction(QAbstractSlider::SliderPageStepAdd);
    s->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w->lines().current_index(), 40u) << "not past the last";
    s->setSliderPosition(10);
    EXPECT_EQ(w->lines().current_index(), 25u);
    EXPECT_EQ(w->view()->shown_lines(), (PaintedLines{10, 25}));

    // Sixteen lines or fewer: range, page and thumb 1.
    dir.write("few.cap", "A\nB\n");
    prompts.answer(Answer::Yes);
    dialogs.answer(dir.file("few.cap"));
    w->load_data();
    EXPECT_EQ(s->minimum(), 1);
    EXPECT_EQ(s->maximum(), 1);
    EXPECT_EQ(s->value(), 1);
}

// ---- a capture from the serial line

class MonitorCapture : public MonitorWindowGui {
protected:
    MonitorCapture()
    {
        monitor_port_hooks.device_override = pty.path();
        settings.set_ini_text("[MONITOR]\nM_PORT=1\n");
    }
    bool port_free() const
    {
        PosixSerialDevice d;
        return d.open(pty.path());
    }
    Pty pty;
};

TEST_F(MonitorCapture, BytesSentByTheTerminalShowAsLines)
{
    ASSERT_FALSE(pty.path().empty());
    MonitorWindow* w = open();
    w->toggle_capture();
    ASSERT_TRUE(w->port_open());
    EXPECT_FALSE(port_free()) << "the monitor holds its port while capturing";
    ASSERT_TRUE(pty.send("ABC\rDEF"));
    EXPECT_TRUE(wait_until([&] { return w->lines().count() == 2 && w->lines().line(2) == "DEF"; }))
        << w->lines().count();
    EXPECT_EQ(lines(*w), strings({"ABC{CR}", "DEF"}));
    // The display options take effect at once.
    translate_cr = 0;
    ASSERT_TRUE(pty.send("\x1c"
                         "A\x1d"
                         "\x7f\xff\r!"));
    EXPECT_TRUE(wait_until([&] { return w->lines().last_line().ends_with("!"); }));
    EXPECT_EQ(lines(*w), strings({"ABC{CR}", "DEF{Ctrl A}{7FH}{0FFH}{CR}!"}));
    // A key typed meanwhile joins the same lines.
    release(w->view(), Qt::Key_Z, Qt::NoModifier, "z");
    EXPECT_EQ(w->lines().last_line(), "DEF{Ctrl A}{7FH}{0FFH}{CR}!z");

    w->toggle_capture();
    EXPECT_FALSE(w->port_open());
    EXPECT_TRUE(port_free()) << "the port is given back when the capture ends";
    EXPECT_EQ(w->lines().count(), 2u);
}

TEST_F(MonitorCapture, ABurstIsReadWholeWhileTheWindowAnswers)
{
    MonitorWindow* w = open();
    w->toggle_capture();
    ASSERT_TRUE(w->port_open());
    // 40,000 printable bytes: 1,000 lines of 40.
    std::string burst;
    for (int i = 0; i < 40000; ++i)
        burst += static_cast<char>('a' + i % 26);
    std::thread writer([&] { pty.send(burst); });
    bool timer_ran = false;
    QTimer::singleShot(0, [&] { timer_ran = true; });
    EXPECT_TRUE(wait_until([&] { return w->lines().count() == 1000; }, 5000)) << w->lines().count();
    writer.join();
    EXPECT_TRUE(timer_ran);
    EXPECT_EQ(w->lines().line(1000).size(), 40u);
    EXPECT_EQ(w->view()->shown_lines(), (PaintedLines{985, 1000}));
}

TEST_F(MonitorCapture, ClosingDuringACaptureClosesOnceTheCaptureHasStopped)
{
    QPointer<MonitorWindow> w = open();
    w->toggle_capture();
    ASSERT_TRUE(w->port_open());
    EXPECT_FALSE(w->close()) << "the close waits for the capture to stop";
    EXPECT_TRUE(wait_until([&] { return !w || !w->isVisible(); }));
    EXPECT_TRUE(port_free());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(MonitorCapture, ClosingTheMainWindowDuringACaptureGivesThePortBack)
{
    register_all_commands();
    auto main = std::make_unique<MainWindow>();
    main->show();
    main->dispatch(cmd_monitor);
    QPointer<MonitorWindow> w = open_monitor_window();
    ASSERT_FALSE(w.isNull());
    w->toggle_capture();
    ASSERT_TRUE(w->port_open());
    main->close();
    EXPECT_TRUE(wait_until([&] { return !w || !w->isVisible(); }));
    EXPECT_TRUE(port_free());
    main.reset();
    EXPECT_TRUE(w.isNull()) << "the main window owns the monitor";
}

TEST_F(MonitorCapture, APortThatCannotBeOpenedLeavesACaptureOfTheKeys)
{
    PosixSerialDevice holder;
    ASSERT_TRUE(holder.open(pty.path()));
    prompts.answer(Answer::Ok);
    MonitorWindow* w = open();
    w->toggle_capture();
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Error Opening Com Port.");
    EXPECT_TRUE(w->capturing());
    EXPECT_FALSE(w->port_open());
    release(w->view(), Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_EQ(lines(*w), strings({"q"}));
    // Without a port, the close is at once.
    QPointer<MonitorWindow> p = w;
    EXPECT_TRUE(w->close());
}

// A line whose errors never stop: every query finds one.
class NoisyDevice : public SerialDevice {
public:
    explicit NoisyDevice(int& reads) : reads_(reads) {}
    bool open(const std::string&) override { return open_ = true; }
    bool configure(const LineSettings&) override { return true; }
    bool set_write_limit(unsigned) override { return true; }
    PortStatus query_status() override
    {
        PortStatus s;
        s.errors = 1;
        return s;
    }
    std::size_t read(std::uint8_t*, std::size_t) override
    {
        ++reads_;
        return 0;
    }
    std::size_t write(const std::uint8_t*, std::size_t size) override { return size; }
    bool wait_readable(unsigned) override { return false; }
    bool carrier_detect() override { return true; }
    bool hung_up() override { return false; }
    void close() override { open_ = false; }
    bool is_open() const override { return open_; }

private:
    int& reads_;
    bool open_ = false;
};

TEST_F(MonitorWindowGui, ANoisyLineLetsTheWindowRestBetweenLooks)
{
    // The wait for a clear line gives up on the fake clock at once.
    FakeClock clock;
    set_clock(&clock);
    int reads = 0;
    monitor_port_hooks.make_device = [&reads] { return std::make_unique<NoisyDevice>(reads); };
    settings.set_ini_text("[MONITOR]\nM_PORT=1\n");
    MonitorWindow* w = open();
    w->toggle_capture();
    ASSERT_TRUE(w->port_open());
    wait_until([] { return false; }, 150);
    // Looked at every 10 ms, the port would have been read about 15 times.
    EXPECT_LE(reads, 2);
    wait_until([] { return false; }, 400);
    EXPECT_GE(reads, 2) << "the capture goes on after the rest";
    w->toggle_capture();
    set_clock(nullptr);
}

// ---- one window, beside the main window

// A window of the main window waits for its answer as every window of the
// program does, but the monitor beside it goes on taking the keys.
TEST_F(MonitorWindowGui, AWindowOfTheMainWindowLeavesTheMonitorUsable)
{
    register_all_commands();
    MainWindow main;
    main.show();
    main.dispatch(cmd_monitor);
    QPointer<MonitorWindow> monitor = open_monitor_window();
    ASSERT_FALSE(monitor.isNull());
    mon_com_setup.port = 0;
    monitor->toggle_capture();
    ASSERT_TRUE(monitor->capturing());

    QDialog room(&main);
    bool main_blocked = false;
    QTimer::singleShot(0, &room, [&] {
        // Keys through the window system, where a blocked window loses them.
        QTest::keyClick(monitor->windowHandle(), Qt::Key_K);
        QTest::keyClick(main.windowHandle(), Qt::Key_M);
        main_blocked = QApplication::activeModalWidget() == &room;
        room.accept();
    });
    EXPECT_EQ(exec_modal(room), QDialog::Accepted);
    EXPECT_TRUE(main_blocked);
    EXPECT_EQ(lines(*monitor), std::vector<std::string>({"k"}));
    monitor->toggle_capture();
    main.close();
}

TEST_F(MonitorWindowGui, MonitorCommandOpensOneWindowAndBringsItForward)
{
    register_all_commands();
    MainWindow main;
    main.show();
    main.dispatch(cmd_monitor);
    MonitorWindow* first = open_monitor_window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &main);
    EXPECT_FALSE(first->isModal());
    first->showMinimized();
    main.dispatch(cmd_monitor);
    EXPECT_EQ(open_monitor_window(), first);
    EXPECT_FALSE(first->isMinimized());
    int monitors = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<MonitorWindow*>(t))
            ++monitors;
    EXPECT_EQ(monitors, 1);

    // Closed, the next command opens a new one.
    QPointer<MonitorWindow> gone = first;
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(open_monitor_window(), nullptr);
    main.dispatch(cmd_monitor);
    QPointer<MonitorWindow> second = open_monitor_window();
    ASSERT_FALSE(second.isNull());

    // Closing the main window closes the monitor.
    main.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull() || !second->isVisible());
}

} // namespace
} // namespace kovra
