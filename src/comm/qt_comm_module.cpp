#include "comm/qt_comm_module.h"

#include "comm/comm_setup.h"
#include "comm/comm_setup_dialog.h"
#include "comm/comm_state.h"
#include "comm/extension_number_dialog.h"
#include "comm/phone_number_dialog.h"
#include "comm/send_receive_window.h"
#include "comm/transfer_view.h"
#include "comm/transfer_wait.h"
#include "common/commands.h"
#include "widgets/qt_gallery.h"

#include <QPushButton>

namespace kovra {

namespace {

void layout_picture(GalleryContext& ctx, QWidget& owner, int action_flag, std::uint32_t protocol,
                    const QString& name)
{
    const COMM_SETUP kept = comm_setup;
    comm_setup.protocol = protocol;
    SendReceiveWindow w(action_flag, &owner);
    ctx.save(&w, name);
    comm_setup = kept;
}

void comm_gallery(GalleryContext& ctx, QWidget& owner)
{
    layout_picture(ctx, owner, sendreceive_send, 1, "Send File - XMODEM");
    layout_picture(ctx, owner, sendreceive_send, 0, "Send File - NONE");
    layout_picture(ctx, owner, sendreceive_receive, 1, "Receive File - XMODEM");
    layout_picture(ctx, owner, sendreceive_receive, 0, "Receive File - NONE");
    {
        // A program file going out, the fourth block of seven on its way,
        // after one block had to be sent again.
        SendReceiveWindow w(sendreceive_send, &owner);
        w.show_value(label_filename, "ORDERS.PGK");
        w.show_value(label_filesize, "850");
        w.show_value(label_blocks, "7");
        w.show_value(label_blocks_sent, "3");
        w.show_value(label_bytes_sent, "384");
        w.show_value(label_errors, "1");
        w.show_value(label_status, "Sending");
        w.action_button()->setEnabled(true);
        w.set_transferring(true);
        w.set_action_text("Cancel");
        ctx.save(&w, "Send File - during a transfer");
        w.set_transferring(false);
    }
    {
        // Twelve seconds into the wait for the terminal to ask for the file.
        SendReceiveWindow w(sendreceive_send, &owner);
        w.show_value(label_filename, "ORDERS.PGK");
        w.show_value(label_filesize, "850");
        w.show_value(label_blocks, "7");
        w.show_value(label_errors, "0");
        w.show_value(label_status, waiting_status_text(12000, peer_wait_limit_ms(true, 1, false)));
        w.action_button()->setEnabled(true);
        w.set_transferring(true);
        w.set_action_text("Cancel");
        ctx.save(&w, "Send File - waiting for the terminal");
        w.set_transferring(false);
    }
    {
        // Over a modem, forty seconds after dialling: the wait for the
        // carrier has no limit.
        const COMM_SETUP kept = comm_setup;
        comm_setup.interface_mode = 1;
        SendReceiveWindow w(sendreceive_send, &owner);
        w.show_value(label_filename, "ORDERS.PGK");
        w.show_value(label_filesize, "850");
        w.show_value(label_blocks, "7");
        w.show_value(label_status, waiting_status_text(40000, 0));
        w.action_button()->setEnabled(true);
        w.set_transferring(true);
        w.set_action_text("Cancel");
        ctx.save(&w, "Send File - waiting for the modem's carrier");
        w.set_transferring(false);
        comm_setup = kept;
    }
    {
        SendReceiveWindow w(sendreceive_receive, &owner);
        w.show_value(label_filename, "ORDERS.DAT");
        w.action_button()->setEnabled(true);
        w.show_value(label_block_count, "12");
        w.show_value(label_byte_count, "1536");
        w.show_value(label_errors, "0");
        w.show_value(label_status, "Completed");
        ctx.save(&w, "Receive File - completed");
    }
    {
        CommSetupDialog d(&owner);
        ctx.save(&d);
    }
    {
        PhoneNumberDialog d("555-0142", &owner);
        ctx.save(&d);
    }
    {
        ExtensionStartDialog d(0, &owner);
        ctx.save(&d);
    }
}

} // namespace

WindowModule comm_window_module()
{
    WindowModule m;
    m.commands.push_back({cmd_comm_setup, [](CommandHost& h) { SETUPPROC(h.window); }});
    m.commands.push_back(
        {cmd_send_file, [](CommandHost& h) { SENDRECEIVEPROC(h.window, sendreceive_send); }});
    m.commands.push_back(
        {cmd_receive_file, [](CommandHost& h) { SENDRECEIVEPROC(h.window, sendreceive_receive); }});
    m.gallery = comm_gallery;
    return m;
}

} // namespace kovra
