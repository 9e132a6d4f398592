#include "comm/comm_state.h"

#include "comm/comm_setup.h"
#include "comm/modem.h"
#include "comm/receive_log.h"

namespace kovra {

namespace {

COMM_HOOKS start_hooks()
{
    COMM_HOOKS hooks;
    hooks.send_modem = send_modem;
    hooks.receive_modem = receive_modem;
    hooks.disconnect_modem = disconnect_modem;
    use_receive_log_hooks(hooks);
    return hooks;
}

} // namespace

COMM_TRANSFER_STATE comm_transfer;
COMM_HOOKS comm_hooks = start_hooks();

void reset_comm_transfer_state()
{
    comm_transfer = COMM_TRANSFER_STATE{};
    comm_hooks = start_hooks();
    reset_receive_log_state();
    reset_modem_state();
}

void reset_comm_state()
{
    reset_comm_settings_state();
    reset_comm_transfer_state();
}

std::string log_size_text(std::uint64_t count)
{
    std::string s = std::to_string(count);
    if (s.size() < 6)
        s.append(6 - s.size(), ' ');
    return s;
}

std::vector<SerialPortInfo> serial_ports_present()
{
    return comm_hooks.list_ports ? comm_hooks.list_ports() : list_serial_ports();
}

bool modem_in_use(bool sending)
{
    if (comm_setup.interface_mode == 0)
        return false;
    return sending ? static_cast<bool>(comm_hooks.send_modem)
                   : static_cast<bool>(comm_hooks.receive_modem);
}

} // namespace kovra
