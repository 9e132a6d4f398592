#include "comm/transfer_drivers.h"

#include "comm/ascii_transfer.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/serial_port.h"
#include "comm/transfer_naming.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "common/paths.h"
#include "platform/prompts.h"

namespace kovra {

namespace {

// Passes everything on to the window and remembers the note, so that the
// note of a device that went away can be put before the one the transfer
// left (where an incomplete file was kept).
class NoteKeeper : public TransferView {
public:
    explicit NoteKeeper(TransferView& view) : view_(view) {}
    void show_value(const std::string& label, const std::string& text) override
    {
        view_.show_value(label, text);
    }
    void set_action_text(const std::string& text) override { view_.set_action_text(text); }
    bool cancel_pressed() override { return view_.cancel_pressed(); }
    void show_note(const std::string& text) override
    {
        note_ = text;
        view_.show_note(text);
    }
    const std::string& note() const { return note_; }

private:
    TransferView& view_;
    std::string note_;
};

// A device that went away during the transfer: said beside the status, and
// never "Completed", whatever the protocol made of the silence.
int note_device_gone(SerialDevice& port, NoteKeeper& view, const std::string& path, int result)
{
    if (!port.hung_up())
        return result;
    const std::string kept = view.note();
    view.show_note(device_gone_note(path) + (kept.empty() ? "" : " " + kept));
    return result == transfer_completed ? transfer_error : result;
}

} // namespace

int send_file(TransferView& window, const std::string& file_name)
{
    PortHandle port = comm_initialize(comm_mode_send);
    if (!port)
        return transfer_error;
    const std::string path = comm_device_path(comm_setup);
    NoteKeeper dialog(window);
    const bool modem = modem_in_use(true);
    int result = transfer_completed;
    if (modem)
        result = comm_hooks.send_modem(dialog, *port);
    if (result == transfer_completed) {
        dialog.show_note("");
        result = comm_setup.protocol == 1 ? xmodem_send_file(dialog, *port, file_name)
                                          : ascii_send_file(dialog, *port, file_name);
    }
    if (modem && result != transfer_dial_canceled && comm_hooks.disconnect_modem)
        comm_hooks.disconnect_modem(dialog, *port);
    result = note_device_gone(*port, dialog, path, result);
    dialog.show_value(label_status, transfer_status_text(result));
    prompts().beep();
    dialog.set_action_text("Send");
    port.reset();
    return result;
}

int receive_file(TransferView& window, std::string& file_name)
{
    PortHandle port = comm_initialize(comm_mode_receive);
    if (!port)
        return transfer_error;
    const std::string path = comm_device_path(comm_setup);
    NoteKeeper dialog(window);
    const bool auto_receive = auto_receive_flag != 0;
    const bool numbered = auto_receive && comm_setup.filemode == 1;
    if (auto_receive && comm_hooks.open_receive_log)
        comm_hooks.open_receive_log(file_name);
    if (numbered)
        file_name = with_numbered_extension(file_name, incr_file_ext);

    int result = transfer_completed;
    for (;;) {
        result = transfer_completed;
        const bool modem = modem_in_use(false);
        if (modem)
            result = comm_hooks.receive_modem(dialog, *port);
        if (result == transfer_completed) {
            if (auto_receive) {
                std::string logged = bare_name(file_name);
                if (numbered) {
                    logged = name_without_extension(file_name) + numbered_extension(incr_file_ext);
                    dialog.show_value(label_filename, logged);
                }
                if (comm_hooks.fill_log_record)
                    comm_hooks.fill_log_record(logged);
            }
            dialog.show_note("");
            result = comm_setup.protocol == 1 ? xmodem_receive_file(dialog, *port, file_name)
                                              : ascii_receive_file(dialog, *port, file_name);
            if (numbered) {
                ++incr_file_ext;
                file_name = with_numbered_extension(file_name, incr_file_ext);
            }
        }
        if (modem && comm_hooks.disconnect_modem)
            comm_hooks.disconnect_modem(dialog, *port);
        result = note_device_gone(*port, dialog, path, result);
        dialog.show_value(label_status, transfer_status_text(result));
        if (auto_receive && comm_hooks.note_log_result)
            comm_hooks.note_log_result(result);
        prompts().beep();
        if (auto_receive && result != transfer_user_abort && comm_hooks.append_log_line)
            comm_hooks.append_log_line();
        if (!auto_receive || result == transfer_user_abort)
            break;
        // A file that cannot be written, or a device that has gone, would
        // fail the same way at once, again and again, with no wait in
        // which Cancel could be pressed: the auto receive ends there.
        if (result == transfer_file_error || port->hung_up())
            break;
    }
    if (auto_receive && comm_hooks.close_receive_log)
        comm_hooks.close_receive_log();
    port.reset();
    dialog.set_action_text("Receive");
    return result;
}

} // namespace kovra
