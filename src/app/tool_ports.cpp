// kovra-tool ports: the serial devices present and what the COM ports stand
// for, one line each, as the Communication Setup dialog offers them.

#include "app/tool_registry.h"
#include "comm/comm_setup.h"
#include "platform/serial_ports.h"

#include <cstdio>
#include <memory>

namespace kovra::tool {

namespace {

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ",") + n;
    return out.empty() ? "-" : out;
}

std::string or_dash(const std::string& s)
{
    return s.empty() ? "-" : s;
}

} // namespace

Subcommand ports_command()
{
    return Subcommand{
        "ports", "list the serial devices present and the COM ports' devices",
        "One line per item, its fields separated by tabs:\n"
        "  device DEVICE BY-ID MAKER-AND-PRODUCT   a serial device present (a built-in\n"
        "        port with a UART, a USB adapter, a device udev names by id); BY-ID is\n"
        "        its /dev/serial/by-id name (several separated by commas), \"-\" when\n"
        "        it has none or when the maker is not known\n"
        "  port COMn DEVICE mapped|default present|absent   the device COMn stands\n"
        "        for: from [PORTS] of RURORO.INI, or the built-in /dev/ttyS<n-1>;\n"
        "        COM1 to COM4 and every other port [PORTS] names\n"
        "  comm COMn   the port of [COMM] that transfers use\n"
        "With no serial device present, a note says so on standard error; the exit\n"
        "status is 0 all the same. --root looks for /dev and /sys under another\n"
        "folder (a chroot, a test's tree).",
        [](CLI::App& command) -> Runner {
            auto root = std::make_shared<std::string>();
            command.add_option("--root", *root, "look for /dev and /sys under this folder");
            return [root] {
                const SerialRoots roots = root->empty() ? SerialRoots{} : SerialRoots::under(*root);
                const auto ports = list_serial_ports(roots);
                for (const SerialPortInfo& p : ports)
                    print("device\t" + p.device + "\t" + joined(p.by_id) + "\t" +
                          or_dash(p.description()) + "\n");
                for (const PortMapping& m : port_mappings()) {
                    const bool present = find_serial_port(ports, m.device) != nullptr;
                    print("port\tCOM" + std::to_string(m.port) + "\t" + or_dash(m.device) + "\t" +
                          (m.mapped ? "mapped" : "default") + "\t" +
                          (present ? "present" : "absent") + "\n");
                }
                read_com_setup();
                print("comm\tCOM" + std::to_string(comm_setup.port) + "\n");
                if (ports.empty())
                    std::fprintf(stderr, "No serial devices found.\n");
                return exit_ok;
            };
        }};
}

} // namespace kovra::tool
