#include "setup/qt_setup_commands.h"

#include "common/commands.h"
#include "setup/setup_dialog.h"
#include "setup/setup_dialog_table.h"
#include "setup/setup_file_commands.h"
#include "shell/main_window.h"
#include "shell/qt_gallery.h"

namespace kovra {

void register_setup_commands()
{
    for (const SetupDialogSpec& d : setup_dialogs()) {
        const int command = d.command;
        MainWindow::register_command(command,
                                     [command](MainWindow& w) { run_setup_dialog(command, &w); });
    }
    const auto title_of = [](MainWindow& w) {
        return [&w](const std::string& title) { w.setWindowTitle(QString::fromStdString(title)); };
    };
    MainWindow::register_command(cmd_open_setup,
                                 [title_of](MainWindow& w) { open_setup_command(title_of(w)); });
    MainWindow::register_command(cmd_save_setup,
                                 [title_of](MainWindow& w) { save_setup_command(title_of(w)); });
    MainWindow::register_command(cmd_reset_setup,
                                 [title_of](MainWindow& w) { reset_setup_command(title_of(w)); });
}

void setup_gallery(GalleryContext& ctx, MainWindow& main)
{
    for (const SetupDialogSpec& desc : setup_dialogs()) {
        SetupDialog* d = make_setup_dialog(desc.command, &main);
        ctx.save(d);
        delete d;
    }
}

} // namespace kovra
