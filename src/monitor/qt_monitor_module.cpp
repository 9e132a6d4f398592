#include "monitor/qt_monitor_module.h"

#include "common/commands.h"
#include "monitor/key_translation.h"
#include "monitor/monitor_about_dialog.h"
#include "monitor/monitor_setting_dialog.h"
#include "monitor/monitor_settings.h"
#include "monitor/monitor_window.h"
#include "widgets/qt_gallery.h"

#include <QDialog>
#include <QMenu>
#include <QRadioButton>

#include <string_view>

namespace kovra {

namespace {

const char* const procedures[] = {
    "",           "PORTPROC", "BAUDRATEPROC", "DATABITSPROC", "STOPBITSPROC",
    "PARITYPROC", "XONPROC",  "FUNCPROC",     "SPECIALPROC",  "TRANSCRPROC"};

// What a terminal scanning two bar codes and keying a quantity sends, as
// the monitor shows it.
void feed_terminal(MonitorLines& lines)
{
    const std::string_view sent = "ORDER 1042\r"
                                  "0123456789012\r"
                                  "5012345678900\r"
                                  "\x1c"
                                  "A\x1d"
                                  "QTY 12\r"
                                  "\x11\x92\x93"
                                  "LOC A-17-3\r"
                                  "\x7f\xa5\xff\x1b\r";
    for (int round = 0; round < 3; ++round)
        for (const char c : sent)
            write_serkey(lines, static_cast<std::uint8_t>(c));
    // Keys typed on the PC's keyboard: Shift+2, Alt+F4, Ctrl+C.
    write_winkey(lines, '2', true, false, false, false);
    write_winkey(lines, vk::f1 + 3, false, true, false, false);
    write_winkey(lines, 'C', false, false, true, false);
}

void save_menu(GalleryContext& ctx, MonitorWindow& w, QMenu* menu, const QString& state)
{
    menu->ensurePolished();
    menu->adjustSize();
    QString name = menu->title();
    menu->setWindowTitle(w.windowTitle() + " - menu " + name);
    ctx.save(menu, "Kovra Monitor - menu " + name + state);
}

void monitor_gallery(GalleryContext& ctx, QWidget& owner)
{
    const MONITOR_STATE kept = monitor;
    {
        MonitorWindow w(&owner);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        ctx.save(&w, "Kovra Monitor - empty");
        save_menu(ctx, w, w.data_menu(), " - empty");
        save_menu(ctx, w, w.communications_menu(), "");

        // A capture of the PC's keys only (no port), with lines arriving.
        mon_com_setup.port = 0;
        w.toggle_capture();
        feed_terminal(w.lines());
        ctx.save(&w, "Kovra Monitor - capturing");
        save_menu(ctx, w, w.data_menu(), " - capturing");
        save_menu(ctx, w, w.communications_menu(), " - capturing");
        w.toggle_capture();
        ctx.save(&w, "Kovra Monitor - captured lines");
        save_menu(ctx, w, w.data_menu(), " - captured lines");
        w.hide();
    }
    for (int entry = 1; entry <= mon_setting_count; ++entry) {
        const MonitorChoiceDialog d = mon_choice_dialog(entry);
        MonitorSettingDialog dialog(procedures[entry], d.title, d.choices,
                                    mon_current_choice(entry), &owner);
        if (entry == mon_setting_port) {
            // With COM1 chosen, the device it stands for shows under the list.
            dialog.set_choice_note(port_choice_note, QString());
            dialog.choice_button(1)->setChecked(true);
        }
        ctx.save(&dialog);
    }
    {
        QDialog* about = make_monitor_about_dialog(&owner);
        ctx.save(about);
        delete about;
    }
    monitor = kept;
}

} // namespace

WindowModule monitor_window_module()
{
    WindowModule m;
    m.commands.push_back({cmd_monitor, [](CommandHost& h) { MONITORPROC(h.window); }});
    m.gallery = monitor_gallery;
    return m;
}

} // namespace kovra
