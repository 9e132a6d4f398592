#include "comm/qt_comm_module.h"

#include "comm/comm_setup.h"
#include "comm/comm_setup_dialog.h"
#include "comm/comm_state.h"
#include "comm/extension_number_dialog.h"
#include "comm/phone_number_dialog.h"
#include "comm/receive_log.h"
#include "comm/send_receive_window.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/transfer_wait.h"
#include "common/commands.h"
#include "widgets/qt_gallery.h"

#include <QComboBox>
#include <QProgressBar>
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

// A log line of the pictures, made as the receive log makes its lines.
std::string picture_log_line(const char* name, int connect_minute, int disconnect_minute,
                             std::uint64_t size, int result)
{
    LOG_RECORD r;
    r.date = log_date_text(2026, 3, 12);
    r.connect_time = log_time_text(16, connect_minute);
    r.disconnect_time = log_time_text(16, disconnect_minute);
    r.baudrate = log_baud_text(9600);
    r.protocol = log_protocol_text(1);
    r.flow_control = log_flow_text(2);
    r.filename = log_name_text(name);
    r.size = log_size_text(size);
    r.notes = log_note_text(result);
    const std::string line = log_line(r);
    return line.substr(0, line.size() - 1);
}

void auto_receive_pictures(GalleryContext& ctx, QWidget& owner)
{
    const COMM_SETUP kept = comm_setup;
    comm_setup.filemode = 1;
    auto_receive_flag = 1;
    const auto running = [](SendReceiveWindow& w, const char* name, std::uint32_t waited_ms) {
        w.show_value(label_filename, name);
        w.show_value(label_errors, "0");
        w.show_value(label_status, waiting_status_text(waited_ms, 0));
        w.action_button()->setEnabled(true);
        w.set_transferring(true);
        w.set_action_text("Cancel");
    };
    {
        // The first call of the evening is awaited.
        SendReceiveWindow w(sendreceive_receive, &owner);
        running(w, "ORDERS.007", 12000);
        ctx.save(&w, "Auto Receive File - waiting");
        w.set_transferring(false);
    }
    {
        // Two calls are in, the second cut short; the third is awaited.
        SendReceiveWindow w(sendreceive_receive, &owner);
        w.show_log_line(picture_log_line("ORDERS.007", 2, 3, 1536, transfer_completed));
        w.show_log_line(picture_log_line("ORDERS.008", 10, 11, 384, transfer_timeout));
        running(w, "ORDERS.009", 3000);
        ctx.save(&w, "Auto Receive File - between files");
        w.set_transferring(false);
    }
    {
        SendReceiveWindow w(sendreceive_receive, &owner);
        w.show_log_problem("The receive log /home/user/Documents/Kovra Utilities/LOG.TXT could "
                           "not be opened (Permission denied); the files are received all the "
                           "same.");
        w.show_log_line(picture_log_line("ORDERS.007", 2, 3, 1536, transfer_completed));
        running(w, "ORDERS.008", 41000);
        ctx.save(&w, "Auto Receive File - the log cannot be written");
        w.set_transferring(false);
    }
    auto_receive_flag = 0;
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
        // The counts as the blocks were acknowledged, on the transfers'
        // clock; the second block took a retry.
        w.progress().start(850);
        w.progress().note_bytes(128, 140);
        w.progress().note_bytes(256, 1280);
        w.progress().note_bytes(384, 1420);
        w.refresh_progress(1500);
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
        // As a receive leaves its figures: the bar full, the rate of its
        // last seconds, no time left.
        w.progress().start(0);
        w.progress().note_bytes(128, 200);
        w.progress().note_bytes(1536, 1800);
        w.refresh_progress(1800);
        w.progress_bar()->setRange(0, 1000);
        w.progress_bar()->setValue(1000);
        ctx.save(&w, "Receive File - completed");
    }
    auto_receive_pictures(ctx, owner);
    {
        // The same devices on every machine the gallery is made on: a
        // built-in port, a USB adapter and a cradle of the USB modem class.
        const auto kept = comm_hooks.list_ports;
        comm_hooks.list_ports = [] {
            std::vector<SerialPortInfo> ports(3);
            ports[0].device = "/dev/ttyACM0";
            ports[0].maker = "Kovra";
            ports[0].product = "Kovra Cradle";
            ports[1].device = "/dev/ttyS0";
            ports[2].device = "/dev/ttyUSB0";
            ports[2].by_id = {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ123-if00-port0"};
            ports[2].maker = "FTDI";
            ports[2].product = "FT232R USB UART";
            return ports;
        };
        {
            CommSetupDialog d(&owner);
            ctx.save(&d);
        }
        {
            // COM2 given the USB adapter, not yet stored.
            CommSetupDialog d(&owner);
            d.port_list()->setCurrentIndex(1);
            d.device_list()->setCurrentIndex(3);
            emit d.device_list()->activated(3);
            ctx.save(&d, "Communication Setup - COM2 on a USB adapter");
        }
        comm_hooks.list_ports = kept;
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
    m.commands.push_back({cmd_auto_receive, [](CommandHost& h) {
                              auto_receive_flag = 1;
                              SENDRECEIVEPROC(h.window, sendreceive_receive);
                              auto_receive_flag = 0;
                          }});
    m.gallery = comm_gallery;
    return m;
}

} // namespace kovra
