#include "shell/main_window.h"

#include "common/commands.h"
#include "common/directories.h"
#include "common/shell_state.h"
#include "shell/about_dialog.h"
#include "shell/help_window.h"
#include "shell/window_size.h"
#include "widgets/qt_center.h"
#include "widgets/qt_text.h"
#include "widgets/qt_toolbar_images.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace kovra {

namespace {

std::map<int, MainWindow::Handler>& handlers()
{
    static std::map<int, MainWindow::Handler> table;
    return table;
}

// The width at which the bar shows every entry: the bar lays its entries
// out for its own width, so it is measured once as wide as no screen is.
int menu_bar_full_width(QMenuBar* bar)
{
    const QSize was = bar->size();
    bar->resize(10000, bar->sizeHint().height());
    int right = 0;
    for (QAction* a : bar->actions())
        if (a->isVisible())
            right = std::max(right, bar->actionGeometry(a).right() + 1);
    bar->resize(was);
    const int margin = bar->style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar) +
                       bar->style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
    return right + margin;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MAINPROC");
    install_manual_key();
    setWindowTitle(utf8_to_qstring(default_main_title()));
    build_menu();
    build_toolbar();
    // Narrower than its menu bar the window would hide the last menus
    // (Help among them) behind the bar's extension button.
    ensurePolished();
    const int least = std::max(minimumSizeHint().width(), menu_bar_full_width(menuBar()));
    setMinimumWidth(least);
    resize(std::max(437, least), 80);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_menu()
{
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill =
        [&](QMenu* menu, const std::vector<MenuEntry>& entries) {
            for (const MenuEntry& e : entries) {
                if (e.is_separator()) {
                    menu->addSeparator();
                } else if (e.is_submenu()) {
                    fill(menu->addMenu(utf8_to_qstring(e.text)), e.children);
                } else {
                    QAction* a = menu->addAction(utf8_to_qstring(e.text));
                    const int command = e.command;
                    a->setData(command);
                    connect(a, &QAction::triggered, this, [this, command] { dispatch(command); });
                }
            }
        };
    for (const MenuEntry& top : main_menu()) {
        if (top.is_submenu()) {
            QMenu* m = menuBar()->addMenu(utf8_to_qstring(top.text));
            fill(m, top.children);
        } else {
            // A command right on the menu bar, as "&Programming" is.
            QAction* a = menuBar()->addAction(utf8_to_qstring(top.text));
            const int command = top.command;
            a->setData(command);
            connect(a, &QAction::triggered, this, [this, command] { dispatch(command); });
        }
    }
}

QList<QMenu*> MainWindow::menus() const
{
    QList<QMenu*> list;
    for (QAction* a : menuBar()->actions())
        if (a->menu())
            list << a->menu();
    return list;
}

void MainWindow::build_toolbar()
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("toolbar17");
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(29, 30));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar_->toggleViewAction()->setVisible(false);
    for (const ToolbarButton& b : main_toolbar_buttons()) {
        QAction* a = toolbar_->addAction(QIcon(main_toolbar_image(b.image)), QString());
        const int command = b.command;
        a->setData(command);
        // The tooltip is the string-table entry keyed by the command.
        a->setToolTip(utf8_to_qstring(toolbar_tooltip(command)));
        connect(a, &QAction::triggered, this, [this, command] { dispatch(command); });
    }
    addToolBar(Qt::TopToolBarArea, toolbar_);
}

void MainWindow::dispatch(int command)
{
    emit command_dispatched(command);
    const auto it = handlers().find(command);
    if (it == handlers().end()) {
        // A command-line file for a send or receive window that does not
        // exist yet waits for nobody; left waiting, the programming window
        // would later take it as the program to open.
        if (command == cmd_send_file || command == cmd_receive_file)
            shell.command_line_options_flag = 0;
        return;
    }
    // Copy: a handler may register others while it runs.
    const Handler handler = it->second;
    handler(*this);
    // After a send or receive started from the command line, the program
    // ends when that window closes.
    if ((command == cmd_send_file || command == cmd_receive_file) &&
        shell.command_line_options_flag == 1)
        post_command(cmd_exit);
}

void MainWindow::post_command(int command)
{
    QTimer::singleShot(0, this, [this, command] { dispatch(command); });
}

void MainWindow::register_command(int command, Handler handler)
{
    handlers()[command] = std::move(handler);
}

bool MainWindow::has_handler(int command)
{
    return handlers().count(command) != 0;
}

void MainWindow::clear_commands()
{
    handlers().clear();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is destroying here: the size is stored, windows this one owns
    // (the monitor) close with it, and the event loop is asked to end.
    if (!size_written_) {
        write_mainwindow_size(this);
        size_written_ = true;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->parentWidget() == this)
            w->close();
    event->accept();
    emit quit_requested();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Re-fit the toolbar to the new width.
    if (toolbar_)
        toolbar_->updateGeometry();
}

void read_mainwindow_size(QWidget* window)
{
    const WindowSize s = read_mainwindow_size_values();
    const QPoint corner = window->pos();
    // No smaller than the menu and toolbar need (a value without digits
    // reads as 0), as the window would be anyway once shown; centring then
    // works with the size the window really gets.
    window->ensurePolished();
    window->resize(
        QSize(s.cx, s.cy).expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize()));
    window->move(corner);
}

void write_mainwindow_size(QWidget* window)
{
    write_mainwindow_size_values(WindowSize{window->width(), window->height()});
}

void register_shell_commands()
{
    MainWindow::register_command(cmd_exit, [](MainWindow& w) { w.close(); });
    MainWindow::register_command(cmd_help_topics, [](MainWindow& w) { show_help_topics(&w); });
    MainWindow::register_command(cmd_about, [](MainWindow& w) { KOVRAABOUTPROC(&w); });
}

} // namespace kovra
