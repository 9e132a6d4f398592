#include "comm/flash_upgrade_window.h"

#include "comm/flash_upgrade.h"
#include "comm/transfer_view.h"
#include "common/commands.h"
#include "platform/prompts.h"
#include "platform/qt_prompts.h"
#include "widgets/qt_center.h"
#include "widgets/qt_gallery.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace kovra {

FlashUpgradeWindow::FlashUpgradeWindow(QWidget* parent)
    : SendReceiveWindow(sendreceive_send, parent)
{
    setObjectName("UPGRADEPROC");
    // The layout was made with the user's settings; the upgrade's are in
    // force now.
    setWindowTitle("Upgrade Flash");
    set_action_text("Send");
    grey_setup_for_good();
    update_sendreceive_status();
    initialize_sendreceive_dialog(true);
    filename_field()->clear();
    action_button()->setEnabled(false);
}

void FlashUpgradeWindow::start()
{
    QTimer::singleShot(0, this, [this] { warn(); });
}

void FlashUpgradeWindow::warn()
{
    const Answer a = prompts().message_box(flash_warning_text, flash_warning_caption, Icon::Stop,
                                           Buttons::YesNo);
    if (a != Answer::Yes) {
        done(1);
        return;
    }
    browse();
}

void FlashUpgradeWindow::browse()
{
    if (transferring())
        return;
    const std::optional<ChosenFile> chosen = choose_flash_file(*this);
    if (!chosen)
        return;
    set_chosen_path(chosen->path);
    action_button()->setEnabled(true);
    action_button()->setFocus();
}

void FlashUpgradeWindow::show_accepted(const ChosenFile& file)
{
    show_value(label_filename, file.bare_name);
    show_value(label_filesize, std::to_string(file.size));
    show_value(label_blocks, std::to_string(flash_block_count(file.size)));
    show_value(label_status, flash_file_ok);
    set_chosen_path(file.path);
    action_button()->setEnabled(true);
}

void FlashUpgradeWindow::done(int result)
{
    if (transferring())
        return;
    forced_.restore();
    SendReceiveWindow::done(result);
}

int FlashUpgradeWindow::run_transfer()
{
    return upgrade_flash(*this, chosen_path());
}

int UPGRADEPROC(QWidget* parent)
{
    FlashUpgradeWindow w(parent ? parent : prompt_owner());
    w.adjustSize();
    center_window(&w);
    w.start();
    exec_modal(w);
    // The window gives the user's settings back as it closes; when its loop
    // ends another way (the program quitting), its settings guard does as
    // the window is destroyed here.
    return 1;
}

namespace {

void flash_gallery(GalleryContext& ctx, QWidget& owner)
{
    {
        FlashUpgradeWindow w(&owner);
        ChosenFile file;
        file.path = "/home/user/Documents/Kovra Utilities/KV117.UPG";
        file.bare_name = "KV117.UPG";
        file.size = 196612;
        w.show_accepted(file);
        ctx.save(&w, "Upgrade Flash - file accepted");
    }
    {
        // A damaged file chosen first: nothing can be sent.
        FlashUpgradeWindow w(&owner);
        w.show_value(label_status, flash_error);
        ctx.save(&w, "Upgrade Flash - file refused");
    }
}

} // namespace

WindowModule flash_window_module()
{
    WindowModule m;
    m.commands.push_back({cmd_upgrade_flash, [](CommandHost& h) { UPGRADEPROC(h.window); }});
    m.gallery = flash_gallery;
    return m;
}

} // namespace kovra
