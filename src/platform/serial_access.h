#pragma once
// Why a serial device did not open, told so that the user can act on it:
// above all a device the user may not use, which on Debian means joining
// the group the device belongs to (dialout) and logging in again.

#include <string>

namespace kovra {

// Who may use a device, as stat and the user database tell it.
struct DeviceAccess {
    bool found = false; // stat succeeded
    std::string group;  // the device's group by name (its number when it has none)
    unsigned gid = 0;
    unsigned mode = 0;          // permission bits
    bool member_now = false;    // this process holds the group
    bool member_listed = false; // the user database lists the user in it
};

DeviceAccess device_access(const std::string& path);

// "" when the user may read and write the device (or it is not there: its
// absence is told elsewhere); else a short remark for a list of devices,
// "no permission: group dialout".
std::string access_remark(const std::string& path);

// What to do about a device the user may not open (EACCES, EPERM).
std::string permission_advice(const std::string& path, const DeviceAccess& access);

// The lines that follow "Error Opening Com Port." for an open of path that
// failed with this errno value; "" when nothing useful can be added (the
// error is unknown, 0).
std::string open_failure_reason(const std::string& path, int error);

// "crw-rw----" for a character device's mode bits.
std::string mode_text(unsigned mode);

} // namespace kovra
