#include "app/gui_registry.h"

#include "common/commands.h"
#include "program/program_model.h"
#include "program/programming_window.h"
#include "program/qt_notation_gallery.h"
#include "program/qt_programming_gallery.h"
#include "records/qt_lookup_gallery.h"
#include "setup/qt_setup_commands.h"
#include "setup/setup_model.h"
#include "shell/about_dialog.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/qt_gallery.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>

namespace kovra {

void register_all_commands()
{
    MainWindow::clear_commands();
    register_shell_commands();
    register_setup_commands();
    MainWindow::register_command(cmd_programming, [](MainWindow& w) { PROGRAMMINGPROC(&w); });
}

void load_module_settings() {}

void reset_module_state()
{
    reset_setups();
    init_programming();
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
}

} // namespace

void run_all_galleries(GalleryContext& ctx, MainWindow& main)
{
    shell_gallery(ctx, main);
    notation_gallery(ctx, main);
    lookup_gallery(ctx, main);
    programming_gallery(ctx, main);
    setup_gallery(ctx, main);
}

} // namespace kovra
