#include "platform/serial_access.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kovra {

DeviceAccess device_access(const std::string& path)
{
    DeviceAccess a;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return a;
    a.found = true;
    a.gid = st.st_gid;
    a.mode = st.st_mode & 07777;
    const group* g = ::getgrgid(st.st_gid);
    a.group = g && g->gr_name ? g->gr_name : std::to_string(st.st_gid);

    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> held(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (n > 0 && ::getgroups(n, held.data()) == n)
        a.member_now = std::find(held.begin(), held.end(), st.st_gid) != held.end();
    a.member_now = a.member_now || ::getegid() == st.st_gid;

    if (const passwd* pw = ::getpwuid(::geteuid())) {
        a.member_listed = pw->pw_gid == st.st_gid;
        // getgrgid's result is overwritten by getpwuid on some systems:
        // look the group up again.
        if (const group* again = ::getgrgid(st.st_gid); again && again->gr_mem && pw->pw_name)
            for (char** m = again->gr_mem; *m; ++m)
                if (std::strcmp(*m, pw->pw_name) == 0)
                    a.member_listed = true;
    }
    return a;
}

std::string access_remark(const std::string& path)
{
    if (::access(path.c_str(), R_OK | W_OK) == 0 || errno == ENOENT)
        return {};
    const DeviceAccess a = device_access(path);
    if (!a.found)
        return {};
    return a.gid != 0 ? "no permission: group " + a.group : "no permission";
}

std::string mode_text(unsigned mode)
{
    std::string s = "c---------";
    const char* letters = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        if (mode & (0400u >> i))
            s[static_cast<std::size_t>(i) + 1] = letters[i];
    return s;
}

std::string permission_advice(const std::string& path, const DeviceAccess& a)
{
    if (!a.found)
        return "You may not use " + path + ".";
    const std::string perms = " (group " + a.group + ", permissions " + mode_text(a.mode) + ")";
    const bool group_may = (a.mode & 0060) == 0060;
    if (a.gid == 0 || !group_may)
        return "You may not use " + path + perms +
               ": it is not open to any group of users.\nAsk the administrator to give it to "
               "the group dialout, as Debian does for serial devices.";
    if (a.member_now)
        return "You may not use " + path + perms + ", although you are a member of the group " +
               a.group + ".\nAsk the administrator to check the device's permissions.";
    if (a.member_listed)
        return "You may not use " + path + " yet: you were added to the group " + a.group +
               ", which may use it, after this session began.\nLog out and log in again (or "
               "restart the computer): the membership counts only from a new login.";
    return "You may not use " + path + ": only the members of the group " + a.group +
           " may.\nTo join the group, run in a terminal\n    sudo adduser $USER " + a.group +
           "\n(or sudo usermod -aG " + a.group +
           " $USER), then log out and log in again: the membership counts only from a new "
           "login.";
}

std::string open_failure_reason(const std::string& path, int error)
{
    switch (error) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
        return permission_advice(path, device_access(path));
    case ENOENT:
    case ENOTDIR:
        return "There is no device " + path +
               ": is the adapter plugged in? Communications > Setup lists the serial devices "
               "present.";
    case EBUSY:
        return path + " is in use by another program (the comm monitor, a terminal program, or "
                      "a modem service probing a new device).";
    case ENOTTY:
        return path + " is not a serial device.";
    case EIO:
    case ENXIO:
    case ENODEV:
        return "There is no serial port behind " + path + ".";
    default:
        return path + ": " + std::strerror(error) + ".";
    }
}

} // namespace kovra
