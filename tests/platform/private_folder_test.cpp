// The private folder of the single-copy files: only a real folder of this
// user's that nobody else can write is trusted, and a hostile name in the
// temporary folder leads elsewhere instead of stopping the program.

#include "platform/private_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {
namespace {

// Sets an environment variable (or removes it, with nullopt) for one test.
class EnvSetting {
public:
    EnvSetting(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvSetting()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

void make_folder(const std::string& path, mode_t mode)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(PrivateFolder, OnlyAFolderOfTheUsersOwnThatNobodyElseCanWriteIsTrusted)
{
    test::TempDir dir;
    const uid_t me = ::getuid();
    make_folder(dir.file("own"), 0700);
    make_folder(dir.file("readable"), 0755);
    make_folder(dir.file("group_writable"), 0770);
    make_folder(dir.file("world_writable"), 0777);
    make_folder(dir.file("sticky_world_writable"), 01777);
    dir.write("plain_file", "x");
    ASSERT_EQ(::symlink(dir.file("own").c_str(), dir.file("link_to_own").c_str()), 0);
    struct Case {
        const char* name;
        uid_t owner;
        FolderCheck expected;
    };
    const Case cases[] = {
        {"own", me, FolderCheck::ok},
        {"readable", me, FolderCheck::ok},
        {"group_writable", me, FolderCheck::writable_by_others},
        {"world_writable", me, FolderCheck::writable_by_others},
        {"sticky_world_writable", me, FolderCheck::writable_by_others},
        {"plain_file", me, FolderCheck::not_a_folder},
        // A link is refused even though the folder it names would pass.
        {"link_to_own", me, FolderCheck::link},
        {"no_such_folder", me, FolderCheck::missing},
        // Another user's folder, seen from that user's side: the owner
        // asked for is not the one lstat reports.
        {"own", me + 1, FolderCheck::wrong_owner},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_private_folder(dir.file(c.name), c.owner), c.expected) << c.name;
}

// As root (as in CI) a folder really owned by someone else can be made.
TEST(PrivateFolder, AFolderOwnedByAnotherUserIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    test::TempDir dir;
    make_folder(dir.file("theirs"), 0700);
    ASSERT_EQ(::chown(dir.file("theirs").c_str(), 65534, 65534), 0);
    EXPECT_EQ(check_private_folder(dir.file("theirs"), 0), FolderCheck::wrong_owner);
    EXPECT_EQ(make_private_folder(dir.file("theirs"), 0), FolderCheck::wrong_owner);
}

TEST(PrivateFolder, AMadeFolderIsCreated0700WhateverTheUmask)
{
    test::TempDir dir;
    const mode_t old_mask = ::umask(0);
    const FolderCheck made = make_private_folder(dir.file("mine"), ::getuid());
    ::umask(old_mask);
    EXPECT_EQ(made, FolderCheck::ok);
    EXPECT_EQ(mode_of(dir.file("mine")), 0700u);
    // Made again: the same folder, still trusted.
    EXPECT_EQ(make_private_folder(dir.file("mine"), ::getuid()), FolderCheck::ok);
    // A name taken by a link is not made into anything.
    ASSERT_EQ(::symlink(dir.file("mine").c_str(), dir.file("planted").c_str()), 0);
    EXPECT_EQ(make_private_folder(dir.file("planted"), ::getuid()), FolderCheck::link);
    EXPECT_EQ(make_private_folder(dir.file("no/parent"), ::getuid()), FolderCheck::missing);
}

// The chain of places: each one that cannot be trusted leads to the next.
TEST(PrivateFolder, TheRuntimeFolderFallsBackPastEveryUntrustedPlace)
{
    test::TempDir dir;
    const std::string uid = std::to_string(::getuid());
    make_folder(dir.file("runtime"), 0700);
    make_folder(dir.file("tmp"), 01777);
    const std::string in_temp = dir.file("tmp/kovra-programmer-" + uid);
    const std::string in_cache = dir.file("cache/kovra-programmer");
    EnvSetting tmpdir("TMPDIR", dir.file("tmp"));
    EnvSetting cache("XDG_CACHE_HOME", dir.file("cache"));
    {
        EnvSetting runtime("XDG_RUNTIME_DIR", dir.file("runtime"));
        EXPECT_EQ(private_runtime_folder(), dir.file("runtime"));
    }
    {
        // A runtime folder the group may write (or that is missing) is
        // passed over for a folder made in the temporary folder.
        ASSERT_EQ(::chmod(dir.file("runtime").c_str(), 0770), 0);
        EnvSetting runtime("XDG_RUNTIME_DIR", dir.file("runtime"));
        EXPECT_EQ(private_runtime_folder(), in_temp);
        EXPECT_EQ(mode_of(in_temp), 0700u);
    }
    EnvSetting no_runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(private_runtime_folder(), in_temp) << "made once, found again";

    // Someone took the name in the temporary folder first: a link to a
    // folder of theirs, or a folder open to all. The cache folder serves.
    ASSERT_EQ(::rmdir(in_temp.c_str()), 0);
    make_folder(dir.file("elsewhere"), 0700);
    ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), in_temp.c_str()), 0);
    EXPECT_EQ(private_runtime_folder(), in_cache);
    EXPECT_EQ(mode_of(in_cache), 0700u);
    ASSERT_EQ(::unlink(in_temp.c_str()), 0);
    make_folder(in_temp, 0777);
    EXPECT_EQ(private_runtime_folder(), in_cache);

    // And when that is spoilt as well, there is no folder: the program then
    // runs without the single-copy guard rather than not at all.
    ASSERT_EQ(::chmod(in_cache.c_str(), 0777), 0);
    EXPECT_EQ(private_runtime_folder(), "");
}

} // namespace
} // namespace kovra
