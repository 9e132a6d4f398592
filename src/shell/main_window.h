#pragma once
// MAINPROC: the main window, a narrow strip with the main menu and the
// toolbar whose title names the terminal setup in memory. It holds no
// document; every command opens the window of the module that owns it.

#include <QMainWindow>

#include <functional>
#include <map>

class QToolBar;
class QMenu;

namespace kovra {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Handler = std::function<void(MainWindow&)>;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs a command now, as a menu entry or a button does. Numbers that
    // have no handler do nothing.
    void dispatch(int command);
    // Queues a command to run after the current handler returns.
    void post_command(int command);

    // Binds a command number to what it does. Modules register their
    // windows at start; a later registration replaces an earlier one.
    static void register_command(int command, Handler handler);
    static bool has_handler(int command);
    // Forgets every binding (register_all_commands starts with it).
    static void clear_commands();

    QToolBar* toolbar() const { return toolbar_; }
    // The top-level menus in order, for tests and the gallery.
    QList<QMenu*> menus() const;

signals:
    void command_dispatched(int command);
    // The window was closed, which ends the program: the program's main()
    // turns this into the end of the event loop with code 0.
    void quit_requested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build_menu();
    void build_toolbar();

    QToolBar* toolbar_ = nullptr;
    bool size_written_ = false;
};

// The command handlers that belong to the shell itself: Exit, Help Topics and
// About. Called once at start, before any command can arrive.
void register_shell_commands();

// Reads [MAIN_WINDOW] and sizes the window, keeping its top-left corner.
void read_mainwindow_size(QWidget* window);
// Stores the window's size in [MAIN_WINDOW].
void write_mainwindow_size(QWidget* window);

} // namespace kovra
