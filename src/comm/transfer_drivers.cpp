#include "comm/transfer_drivers.h"

#include "comm/ascii_transfer.h"
#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/line_io.h"
#include "comm/serial_port.h"
#include "comm/transfer_naming.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "common/paths.h"
#include "platform/clock.h"
#include "platform/prompts.h"

#include <algorithm>

namespace kovra {

namespace {

// The drivers' view of the window: it remembers the note, so that the note
// of a device that went away can be put before the one the transfer left
// (where an incomplete file was kept), and a pause can give it back. In an
// auto receive a Cancel holds: once the user has cancelled, every later
// poll says so too, so the auto receive ends whichever step took the press
// (the answer of a call, a hang-up, a pause between receptions), and a step
// that takes it and still ends well (a hang-up after a completed
// reception) does not lose it.
class DriverView : public ForwardingTransferView {
public:
    DriverView(TransferView& view, bool cancel_holds)
        : ForwardingTransferView(view), cancel_holds_(cancel_holds)
    {
    }
    bool cancel_pressed() override
    {
        if (ForwardingTransferView::cancel_pressed())
            cancelled_ = true;
        else if (!cancel_holds_)
            return false;
        return cancelled_;
    }
    void show_note(const std::string& text) override
    {
        note_ = text;
        ForwardingTransferView::show_note(text);
    }
    const std::string& note() const { return note_; }
    bool cancelled() const { return cancelled_; }

private:
    bool cancel_holds_;
    bool cancelled_ = false;
    std::string note_;
};

// A device that went away during the transfer: said beside the status, and
// never "Completed", whatever the protocol made of the silence.
int note_device_gone(SerialDevice& port, DriverView& view, const std::string& path, int result)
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
    DriverView dialog(window, false);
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

namespace {

// Failures that can come back at once, with no wait in which Cancel could
// be pressed: a file that cannot be opened or written, a device that has
// gone or a line that takes nothing, a carrier that is not there. The
// others need a call that sent something.
bool may_repeat_at_once(int result)
{
    return result == transfer_file_error || result == transfer_error ||
           result == transfer_no_carrier;
}

// A pause that polls Cancel, told beside the status (the note shown before
// it comes back after it); false when the user cancelled.
bool retry_pause(DriverView& view, std::uint32_t ms)
{
    Clock& clock = clock_source();
    const std::string before = view.note();
    view.show_note("Trying again in " + std::to_string((ms + 999) / 1000) + " s.");
    const std::uint32_t start = clock.tick_count();
    bool go_on = true;
    for (;;) {
        if (view.cancel_pressed()) {
            go_on = false;
            break;
        }
        const std::uint32_t elapsed = clock.tick_count() - start;
        if (elapsed >= ms)
            break;
        clock.delay(std::min(ms - elapsed, cancel_poll_slice_ms));
    }
    view.show_note(before);
    return go_on;
}

std::uint32_t next_retry_pause(std::uint32_t pause)
{
    return pause == 0 ? auto_receive_first_pause_ms
                      : std::min(pause * 2, auto_receive_longest_pause_ms);
}

} // namespace

int receive_file(TransferView& window, std::string& file_name)
{
    PortHandle port = comm_initialize(comm_mode_receive);
    if (!port)
        return transfer_error;
    const std::string path = comm_device_path(comm_setup);
    const bool auto_receive = auto_receive_flag != 0;
    const bool numbered = auto_receive && comm_setup.filemode == 1;
    DriverView dialog(window, auto_receive);
    if (auto_receive && comm_hooks.open_receive_log)
        comm_hooks.open_receive_log(dialog, file_name);
    if (numbered)
        file_name = with_numbered_extension(file_name, incr_file_ext);

    int result = transfer_completed;
    std::uint32_t pause = 0; // the pause after the last failure, 0: none
    for (;;) {
        result = transfer_completed;
        if (auto_receive) {
            // Known before the call is answered, so that a call lost while
            // it is answered is logged under the name it would have had.
            std::string logged = bare_name(file_name);
            if (numbered) {
                logged = name_without_extension(file_name) + numbered_extension(incr_file_ext);
                dialog.show_value(label_filename, logged);
            }
            if (comm_hooks.fill_log_record)
                comm_hooks.fill_log_record(logged);
        }
        const bool modem = modem_in_use(false);
        if (modem)
            result = comm_hooks.receive_modem(dialog, *port);
        if (result == transfer_completed) {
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
            comm_hooks.append_log_line(dialog);
        if (!auto_receive || result == transfer_user_abort)
            break;
        if (dialog.cancelled()) {
            // Cancel came after the reception had ended (while the call was
            // hung up): the reception stands, the auto receive ends.
            result = transfer_user_abort;
            break;
        }
        if (!may_repeat_at_once(result)) {
            pause = 0;
            continue;
        }
        // One bad call never ends an unattended auto receive; a failure
        // that would come back at once is tried again after a pause that
        // grows while it lasts.
        pause = next_retry_pause(pause);
        bool go_on = retry_pause(dialog, pause);
        // A device that has gone (an adapter pulled out) is opened again
        // once it is back, without a message box each time it is not.
        if (go_on && port->hung_up()) {
            port.reset();
            for (;;) {
                port = comm_initialize(comm_mode_receive, false);
                if (port)
                    break;
                dialog.show_value(label_status, "Error Opening Com Port.");
                pause = next_retry_pause(pause);
                go_on = retry_pause(dialog, pause);
                if (!go_on)
                    break;
            }
        }
        if (!go_on) {
            result = transfer_user_abort;
            dialog.show_value(label_status, transfer_status_text(result));
            break;
        }
    }
    if (auto_receive && comm_hooks.close_receive_log)
        comm_hooks.close_receive_log();
    port.reset();
    dialog.set_action_text("Receive");
    return result;
}

} // namespace kovra
