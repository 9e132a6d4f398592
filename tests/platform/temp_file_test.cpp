#include "platform/temp_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {
namespace {

TEST(TempFile, UniquePrivateAndRemoved)
{
    std::string path;
    {
        auto a = TempFile::create();
        auto b = TempFile::create();
        ASSERT_TRUE(a && b);
        EXPECT_NE(a->path(), b->path());
        struct stat st {};
        ASSERT_EQ(::stat(a->path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        path = a->path();
    }
    struct stat st {};
    EXPECT_NE(::stat(path.c_str(), &st), 0);
}

TEST(AtomicWrite, ReplacesOnlyAfterACompleteWrite)
{
    test::TempDir dir;
    dir.write("f.bin", "old");
    ASSERT_TRUE(write_file_atomically(dir.file("f.bin"), std::string("new content")));
    EXPECT_EQ(dir.read("f.bin"), "new content");
    // A folder that does not exist: refused, nothing created.
    EXPECT_FALSE(write_file_atomically(dir.file("no/such/f.bin"), std::string("x")));
    EXPECT_FALSE(dir.exists("no"));
}

TEST(AtomicWrite, FailingTargetLeavesTheOldFile)
{
    test::TempDir dir;
    dir.write("keep/f.bin", "precious");
    // The target is a non-empty folder: the rename fails and the temporary
    // file goes away.
    EXPECT_FALSE(write_file_atomically(dir.file("keep"), std::string("x")));
    EXPECT_EQ(dir.read("keep/f.bin"), "precious");
}

TEST(AtomicWrite, ReadOnlyTargetIsLeftAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    test::TempDir dir;
    dir.write("ro.bin", "keep");
    ::chmod(dir.file("ro.bin").c_str(), 0444);
    EXPECT_FALSE(write_file_atomically(dir.file("ro.bin"), std::string("new")));
    EXPECT_EQ(dir.read("ro.bin"), "keep");
}

// A settings file kept elsewhere and linked into place stays linked: the
// file the link names gets the new content.
TEST(AtomicWrite, LinkedTargetStaysALink)
{
    test::TempDir dir;
    dir.write("kept/RURORO.INI", "old");
    ASSERT_EQ(::symlink(dir.file("kept/RURORO.INI").c_str(), dir.file("link.ini").c_str()), 0);
    ASSERT_TRUE(write_file_atomically(dir.file("link.ini"), std::string("new")));
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.read("kept/RURORO.INI"), "new");
}

} // namespace
} // namespace kovra
