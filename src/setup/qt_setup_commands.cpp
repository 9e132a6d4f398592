#include "setup/qt_setup_commands.h"

#include "common/commands.h"
#include "setup/setup_dialog.h"
#include "setup/setup_dialog_table.h"
#include "setup/setup_file_commands.h"
#include "widgets/qt_gallery.h"

namespace kovra {

WindowModule setup_window_module()
{
    WindowModule m;
    for (const SetupDialogSpec& d : setup_dialogs()) {
        const int command = d.command;
        m.commands.push_back(
            {command, [command](CommandHost& h) { run_setup_dialog(command, h.window); }});
    }
    m.commands.push_back({cmd_open_setup, [](CommandHost& h) { open_setup_command(h.set_title); }});
    m.commands.push_back({cmd_save_setup, [](CommandHost& h) { save_setup_command(h.set_title); }});
    m.commands.push_back(
        {cmd_reset_setup, [](CommandHost& h) { reset_setup_command(h.set_title); }});
    m.gallery = [](GalleryContext& ctx, QWidget& owner) {
        for (const SetupDialogSpec& desc : setup_dialogs()) {
            SetupDialog* d = make_setup_dialog(desc.command, &owner);
            ctx.save(d);
            delete d;
        }
    };
    return m;
}

} // namespace kovra
