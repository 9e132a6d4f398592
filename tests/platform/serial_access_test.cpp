// Why a serial device did not open: the advice for a device the user may
// not use (the group to join, the command, the new login), and a real
// refusal of an unreadable device to an ordinary user.

#include "platform/posix_serial_device.h"
#include "platform/serial_access.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {
namespace {

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(SerialAccess, ThePermissionAdviceFitsTheCase)
{
    struct Case {
        const char* what;
        DeviceAccess access;
        std::vector<std::string> says;
        std::vector<std::string> never;
    };
    const std::string dev = "/dev/ttyUSB0";
    const Case cases[] = {
        {"not a member: join, and log in again",
         {true, "dialout", 20, 0660, false, false},
         {"only the members of the group dialout", "sudo adduser $USER dialout",
          "sudo usermod -aG dialout $USER", "log out and log in again", "new login"},
         {"administrator"}},
        {"the device's own group is named",
         {true, "uucp", 14, 0660, false, false},
         {"group uucp", "sudo adduser $USER uucp"},
         {"dialout"}},
        {"added already, but this login is older",
         {true, "dialout", 20, 0660, false, true},
         {"you were added to the group dialout", "Log out and log in again"},
         {"adduser"}},
        {"a member, and still refused",
         {true, "dialout", 20, 0660, true, true},
         {"although you are a member of the group dialout", "administrator"},
         {"adduser"}},
        {"the group may not use it",
         {true, "dialout", 20, 0600, false, false},
         {"permissions crw-------", "administrator", "dialout"},
         {"adduser"}},
        {"owned by root's group",
         {true, "root", 0, 0660, false, false},
         {"group root", "administrator"},
         {"adduser"}},
    };
    for (const Case& c : cases) {
        const std::string text = permission_advice(dev, c.access);
        EXPECT_TRUE(has(text, dev)) << c.what << "\n" << text;
        for (const std::string& s : c.says)
            EXPECT_TRUE(has(text, s)) << c.what << ": " << s << "\n" << text;
        for (const std::string& s : c.never)
            EXPECT_FALSE(has(text, s)) << c.what << ": " << s << "\n" << text;
    }
}

TEST(SerialAccess, OtherFailuresSayWhatHappened)
{
    EXPECT_EQ(open_failure_reason("/dev/ttyUSB3", 0), "");
    EXPECT_TRUE(
        has(open_failure_reason("/dev/ttyUSB3", ENOENT), "There is no device /dev/ttyUSB3"));
    EXPECT_TRUE(has(open_failure_reason("/dev/ttyUSB3", EBUSY), "in use by another program"));
    EXPECT_TRUE(has(open_failure_reason("/tmp/f", ENOTTY), "/tmp/f is not a serial device"));
    EXPECT_TRUE(has(open_failure_reason("/dev/ttyS1", EIO), "no serial port behind /dev/ttyS1"));
    EXPECT_EQ(mode_text(0660), "crw-rw----");
}

// The device of a terminal an ordinary user may not open: the open fails
// with EACCES, and the advice names the group stat reports.
TEST(SerialAccess, AnOrdinaryUserIsToldToJoinTheDevicesGroup)
{
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string dev = dir.file("ttyUSB0");
    dir.write("ttyUSB0", std::string());
    dir.write("open", std::string());
    ASSERT_EQ(::chmod(dir.file("open").c_str(), 0666), 0);
    const bool root = ::geteuid() == 0;
    std::string group_name = "dialout";
    if (root) {
        const ::group* g = ::getgrnam("dialout");
        const gid_t gid = g ? g->gr_gid : 4321;
        if (!g)
            group_name = "4321";
        ASSERT_EQ(::chown(dev.c_str(), 0, gid), 0);
        ASSERT_EQ(::chmod(dev.c_str(), 0660), 0);
    } else {
        ASSERT_EQ(::chmod(dev.c_str(), 0), 0);
    }
    const bool told = test::as_ordinary_user([&] {
        PosixSerialDevice d;
        if (d.open(dev) || (d.open_error() != EACCES && d.open_error() != EPERM))
            return false;
        const std::string text = open_failure_reason(dev, d.open_error());
        if (!has(text, "You may not use " + dev))
            return false;
        // A list of devices marks it too; one the user may use is not marked.
        const std::string remark = access_remark(dev);
        if (remark.rfind("no permission", 0) != 0 || !access_remark(dir.file("open")).empty())
            return false;
        // Only root could give the file a group the user is not in.
        return !root ||
               (has(text, "sudo adduser $USER " + group_name) && has(text, "log in again") &&
                remark == "no permission: group " + group_name);
    });
    EXPECT_TRUE(told);
}

TEST(SerialAccess, TheOpenTellsWhyItFailed)
{
    test::TempDir dir;
    PosixSerialDevice d;
    EXPECT_FALSE(d.open(dir.file("missing")));
    EXPECT_EQ(d.open_error(), ENOENT);
    dir.write("plain", std::string("x"));
    EXPECT_FALSE(d.open(dir.file("plain")));
    EXPECT_EQ(d.open_error(), ENOTTY);
    EXPECT_FALSE(d.open(""));
    EXPECT_EQ(d.open_error(), ENOENT);
}

} // namespace
} // namespace kovra
