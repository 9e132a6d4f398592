#include "app/gui_registry.h"

#include "app/hand_overs.h"
#include "app/module_state.h"
#include "comm/comm_setup.h"
#include "comm/flash_upgrade_window.h"
#include "comm/qt_comm_module.h"
#include "common/app_name.h"
#include "common/commands.h"
#include "common/directories.h"
#include "common/shell_state.h"
#include "library/qt_library_module.h"
#include "monitor/qt_monitor_module.h"
#include "platform/prompts.h"
#include "platform/qt_prompts.h"
#include "program/qt_program_module.h"
#include "records/qt_records_module.h"
#include "setup/qt_setup_commands.h"
#include "shell/about_dialog.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "widgets/qt_gallery.h"
#include "widgets/qt_notation_gallery.h"
#include "widgets/qt_text.h"
#include "widgets/window_module.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

#include <set>
#include <vector>

namespace kovra {

namespace {

std::vector<WindowModule> window_modules()
{
    return {program_window_module(), records_window_module(), setup_window_module(),
            library_window_module(), comm_window_module(),    monitor_window_module(),
            flash_window_module()};
}

void bind(const WindowModule& module)
{
    for (const CommandBinding& b : module.commands) {
        const auto run = b.run;
        MainWindow::register_command(b.command, [run](MainWindow& w) {
            CommandHost host;
            host.window = &w;
            host.set_title = [&w](const std::string& title) {
                w.setWindowTitle(utf8_to_qstring(title));
            };
            run(host);
        });
    }
}

void collect_commands(const std::vector<MenuEntry>& entries, std::set<int>& out)
{
    for (const MenuEntry& e : entries) {
        if (e.command)
            out.insert(e.command);
        collect_commands(e.children, out);
    }
}

} // namespace

void register_all_commands()
{
    MainWindow::clear_commands();
    register_shell_commands();
    for (const WindowModule& m : window_modules())
        bind(m);
    // The menu and the toolbar show every command of the program; those
    // whose windows this version does not have yet say so instead of
    // doing nothing.
    std::set<int> offered;
    collect_commands(main_menu(), offered);
    for (const ToolbarButton& b : main_toolbar_buttons())
        offered.insert(b.command);
    for (const int command : offered) {
        if (!MainWindow::has_handler(command)) {
            MainWindow::register_command(command, [](MainWindow&) {
                // A file named on the command line for this window waits
                // for nobody; left waiting, another window would take it.
                shell.command_line_options_flag = 0;
                prompts().message_box("This window is not part of this version of the program yet.",
                                      appName, Icon::Information, Buttons::Ok);
            });
        }
    }
}

void load_module_settings()
{
    read_com_setup();
}

void reset_module_state()
{
    // Start-up has already read the communication settings and the
    // working directories by now; putting every module at its start must
    // not throw them away.
    const COMM_SETUP loaded_comm = comm_setup;
    const DIRECTORIES loaded_directories = directories;
    reset_all_module_state();
    comm_setup = loaded_comm;
    directories = loaded_directories;
}

void wire_hand_overs()
{
    wire_core_hand_overs();
    use_file_extraction_dialog();
    use_records_dialogs();
}

namespace {

void shell_gallery(GalleryContext& ctx, MainWindow& main)
{
    ctx.save(&main);
    // Each menu of the main window, opened, under the window's title.
    for (QMenu* m : main.menus()) {
        m->ensurePolished();
        m->adjustSize();
        QString entry = m->title();
        entry.remove('&');
        m->setWindowTitle(main.windowTitle() + " - menu " + entry);
        ctx.save(m);
        for (QAction* a : m->actions()) {
            if (QMenu* sub = a->menu()) {
                sub->ensurePolished();
                sub->adjustSize();
                sub->setWindowTitle(m->windowTitle() + " - " + sub->title());
                ctx.save(sub);
            }
        }
    }
    QDialog* about = make_about_dialog(&main);
    ctx.save(about);
    delete about;
    QWidget* help = make_help_window(&main);
    ctx.save(help);
    delete help;

    // The progress window, as a long import shows it part-way.
    QtPrompts progress;
    progress.progress_open("Translation Progress", "Translation", 1000);
    progress.progress_update(400);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Translation Progress")
            ctx.save(w, "Translation Progress - part-way");
    progress.progress_close();
}

} // namespace

void run_all_galleries(GalleryContext& ctx, MainWindow& main)
{
    shell_gallery(ctx, main);
    notation_gallery(ctx, main);
    for (const WindowModule& m : window_modules()) {
        if (m.gallery)
            m.gallery(ctx, main);
    }
}

} // namespace kovra
