#include "app/tool_line_options.h"

#include "comm/comm_setup.h"
#include "comm/comm_state.h"

namespace kovra::tool {

void add_port_options(CLI::App& command, PortOptions& o)
{
    command.add_option("--port", o.port, "COM port number (its device from [PORTS])")
        ->check(CLI::Range(1, 99));
    command.add_option("--device", o.device, "the serial device itself, e.g. /dev/ttyUSB0")
        ->excludes("--port");
}

void add_line_options(CLI::App& command, LineOptions& o)
{
    add_port_options(command, o);
    command.add_option("--protocol", o.protocol, "xmodem or ascii")
        ->check(CLI::IsMember({"xmodem", "ascii"}));
    command.add_option("--baud", o.baud, "the line's rate")
        ->check(
            CLI::IsMember({300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200}));
    command.add_option("--flow", o.flow, "none, xonxoff or rtscts")
        ->check(CLI::IsMember({"none", "xonxoff", "rtscts"}));
}

void apply_port_options(const PortOptions& o)
{
    if (o.port)
        comm_setup.port = o.port;
    comm_transfer.device_override = o.device;
}

void apply_line_options(const LineOptions& o)
{
    apply_port_options(o);
    if (!o.protocol.empty())
        comm_setup.protocol = o.protocol == "xmodem" ? 1 : 0;
    if (o.baud)
        comm_setup.baudrate = o.baud;
    if (!o.flow.empty())
        comm_setup.flow_control = o.flow == "none" ? 0 : o.flow == "xonxoff" ? 1 : 2;
}

} // namespace kovra::tool
