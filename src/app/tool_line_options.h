#pragma once
// The options of the serial line that kovra-tool's transfers share: which
// port, and the protocol, rate and flow control over it. Each overrides the
// [COMM] setting of RURORO.INI once it has been read.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace kovra::tool {

struct PortOptions {
    std::uint32_t port = 0;
    std::string device;
};

struct LineOptions : PortOptions {
    std::string protocol;
    std::uint32_t baud = 0;
    std::string flow;
};

// --port N and --device PATH (one or the other).
void add_port_options(CLI::App& command, PortOptions& o);
// The above, then --protocol, --baud and --flow.
void add_line_options(CLI::App& command, LineOptions& o);

// Puts the options given into comm_setup (and the device override); call
// after read_com_setup().
void apply_port_options(const PortOptions& o);
void apply_line_options(const LineOptions& o);

} // namespace kovra::tool
