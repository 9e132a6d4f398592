#pragma once
// A folder laid out as /dev and /sys look with serial devices present, for
// the tests of the device listing: built-in ports with and without a UART,
// a USB serial adapter and a USB modem-class device with their descriptors
// and udev links, and a link that names a pseudo-terminal.

#include "platform/serial_ports.h"
#include "support/temp_dir.h"

#include <string>

namespace kovra::test {

class FakeSerialTree {
public:
    FakeSerialTree();
    ~FakeSerialTree();
    FakeSerialTree(const FakeSerialTree&) = delete;
    FakeSerialTree& operator=(const FakeSerialTree&) = delete;

    SerialRoots roots() const { return SerialRoots::under(dir_.path()); }
    const std::string& root() const { return dir_.path(); }
    std::string dev(const std::string& name) const { return dir_.path() + "/dev/" + name; }
    // The by-id names of the adapter and of the pseudo-terminal.
    std::string adapter_by_id() const;
    std::string pty_by_id() const;
    // The pseudo-terminal behind pty_by_id() ("" when none could be made).
    const std::string& pty() const { return pty_; }

    // Takes the adapter away, as unplugging it does.
    void unplug_adapter() const;

private:
    TempDir dir_;
    int master_ = -1;
    std::string pty_;
};

} // namespace kovra::test
