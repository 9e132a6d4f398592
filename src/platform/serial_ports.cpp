#include "platform/serial_ports.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/serial.h>
#include <map>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kovra {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t max_descriptor_length = 128;

// The first line of a small sysfs attribute, trimmed; false when it cannot
// be read.
bool read_attribute(const fs::path& file, std::string& value)
{
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    std::getline(in, line);
    if (in.bad())
        return false;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start])))
        ++start;
    value = line.substr(start);
    return true;
}

bool all_digits(const std::string& s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The real path of p, or "" when it leads nowhere.
std::string real_path(const fs::path& p)
{
    std::error_code ec;
    const fs::path r = fs::canonical(p, ec);
    return ec ? std::string() : r.string();
}

// A built-in port is listed only with a UART behind it: the kernel makes
// ttyS0 to ttyS31 whether or not there is hardware, and those without any
// have the port type PORT_UNKNOWN (0).
bool has_uart(const SerialRoots& roots, const std::string& name)
{
    const fs::path tty = fs::path(roots.sys) / "class" / "tty" / name;
    std::error_code ec;
    if (!fs::exists(tty / "device", ec))
        return false;
    std::string type;
    if (read_attribute(tty / "type", type))
        // Any number but 0, however long (the file is read as it stands,
        // not trusted to fit a number).
        return all_digits(type) && type.find_first_not_of('0') != std::string::npos;
    // Older kernels: ask the driver. Opening without blocking does not wait
    // for a carrier; a port we may not open is kept, as sysfs says a
    // device is there.
    const std::string dev = (fs::path(roots.dev) / name).string();
    const int fd = ::open(dev.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    serial_struct info{};
    const bool known = ::ioctl(fd, TIOCGSERIAL, &info) != 0 || info.type != PORT_UNKNOWN;
    ::close(fd);
    return known;
}

// The device writes its maker and product itself: a control character (a
// tab, an escape sequence) must reach neither a terminal nor the tab
// separated lines of kovra-tool ports, and a name has a sensible length.
std::string descriptor_text(const std::string& raw)
{
    std::string out = raw.substr(0, max_descriptor_length);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F)
            c = '?';
    return out;
}

// Maker, product and serial number of the USB device above a tty, found by
// walking up from its sysfs device to the folder that holds idVendor (the
// interface of a ttyACM, the port of a ttyUSB, sit below it).
void read_usb_descriptors(const SerialRoots& roots, const std::string& name, SerialPortInfo& info)
{
    const std::string start = real_path(fs::path(roots.sys) / "class" / "tty" / name / "device");
    if (start.empty())
        return;
    fs::path p = start;
    const fs::path sys_root = real_path(roots.sys);
    for (int up = 0; up < 5 && !p.empty() && p != p.root_path(); ++up, p = p.parent_path()) {
        if (!sys_root.empty() && p == sys_root)
            return;
        std::error_code ec;
        if (!fs::exists(p / "idVendor", ec))
            continue;
        read_attribute(p / "manufacturer", info.maker);
        read_attribute(p / "product", info.product);
        read_attribute(p / "serial", info.serial);
        info.maker = descriptor_text(info.maker);
        info.product = descriptor_text(info.product);
        info.serial = descriptor_text(info.serial);
        return;
    }
}

// The links of a folder such as /dev/serial/by-id, by the real path of
// what each one names.
std::map<std::string, std::vector<std::string>> links_by_target(const std::string& folder)
{
    std::map<std::string, std::vector<std::string>> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string target = real_path(it->path());
        if (!target.empty())
            out[target].push_back(it->path().string());
    }
    for (auto& [target, links] : out)
        std::sort(links.begin(), links.end());
    return out;
}

// Name order with the number as a number: ttyS2 before ttyS10.
bool device_before(const std::string& a, const std::string& b)
{
    const auto split = [](const std::string& s) {
        std::size_t i = s.size();
        while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])))
            --i;
        const std::string digits = s.substr(i);
        return std::make_pair(s.substr(0, i),
                              digits.empty() || digits.size() > 9 ? 0UL : std::stoul(digits));
    };
    const auto ka = split(a);
    const auto kb = split(b);
    if (ka != kb)
        return ka < kb;
    return a < b;
}

} // namespace

SerialRoots SerialRoots::under(const std::string& root)
{
    SerialRoots r;
    r.dev = root + "/dev";
    r.sys = root + "/sys";
    r.by_id = root + "/dev/serial/by-id";
    r.by_path = root + "/dev/serial/by-path";
    return r;
}

bool is_serial_device_name(const std::string& name)
{
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        const std::string p = prefix;
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
            all_digits(name.substr(p.size())))
            return true;
    }
    return false;
}

std::string SerialPortInfo::stable_name() const
{
    return by_id.empty() ? device : by_id.front();
}

std::string SerialPortInfo::description() const
{
    if (maker.empty())
        return product;
    if (product.empty() || product.compare(0, maker.size(), maker) == 0)
        return product.empty() ? maker : product;
    return maker + " " + product;
}

std::string SerialPortInfo::label() const
{
    const std::string what = description();
    if (!by_id.empty()) {
        const std::string name = fs::path(by_id.front()).filename().string();
        return name + " (" + device + (what.empty() ? "" : ", " + what) + ")";
    }
    return what.empty() ? device : device + " (" + what + ")";
}

std::vector<SerialPortInfo> list_serial_ports(const SerialRoots& roots)
{
    const auto by_id = links_by_target(roots.by_id);
    const auto by_path = links_by_target(roots.by_path);

    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(roots.dev, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!is_serial_device_name(name))
            continue;
        if (name.compare(0, 4, "ttyS") == 0 && !has_uart(roots, name))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), device_before);

    std::vector<SerialPortInfo> out;
    std::vector<std::string> listed; // real paths
    const auto add = [&](const std::string& device, const std::string& real,
                         const std::string& sys_name) {
        SerialPortInfo info;
        info.device = device;
        if (const auto it = by_id.find(real); it != by_id.end())
            info.by_id = it->second;
        if (const auto it = by_path.find(real); it != by_path.end())
            info.by_path = it->second;
        read_usb_descriptors(roots, sys_name, info);
        out.push_back(std::move(info));
        listed.push_back(real);
    };
    for (const std::string& name : names) {
        const std::string device = (fs::path(roots.dev) / name).string();
        const std::string real = real_path(device);
        if (!real.empty())
            add(device, real, name);
    }
    // A device that udev names but that is none of the kinds above (a
    // pseudo-terminal behind a test link, a driver with other names).
    std::vector<std::string> others;
    for (const auto* links : {&by_id, &by_path})
        for (const auto& [real, names_of] : *links)
            if (std::find(listed.begin(), listed.end(), real) == listed.end() &&
                std::find(others.begin(), others.end(), real) == others.end())
                others.push_back(real);
    std::sort(others.begin(), others.end(), device_before);
    for (const std::string& real : others)
        add(real, real, fs::path(real).filename().string());
    return out;
}

const SerialPortInfo* find_serial_port(const std::vector<SerialPortInfo>& ports,
                                       const std::string& path)
{
    if (path.empty())
        return nullptr;
    for (const SerialPortInfo& p : ports) {
        if (p.device == path || std::find(p.by_id.begin(), p.by_id.end(), path) != p.by_id.end() ||
            std::find(p.by_path.begin(), p.by_path.end(), path) != p.by_path.end())
            return &p;
    }
    const std::string real = real_path(path);
    if (real.empty())
        return nullptr;
    for (const SerialPortInfo& p : ports)
        if (real_path(p.device) == real)
            return &p;
    return nullptr;
}

} // namespace kovra
