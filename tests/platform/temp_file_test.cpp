#include "platform/temp_file.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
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

TEST(AtomicWrite, PiecesAndAPatchCommitOnlyWhole)
{
    test::TempDir dir;
    dir.write("f.bin", "old");
    // Large enough to ask for early write-back and to be flushed in the
    // background on the way, written in pieces that each differ.
    std::string big;
    for (char c = 'a'; c < 'a' + 20; ++c)
        big += std::string(1024 * 1024, c);
    {
        AtomicFileWriter out(dir.file("f.bin"));
        ASSERT_TRUE(out.is_open());
        EXPECT_TRUE(out.append("head", 4));
        for (std::size_t at = 0; at < big.size(); at += 1024 * 1024)
            EXPECT_TRUE(out.append(big.data() + at, 1024 * 1024));
        EXPECT_TRUE(out.append("tail", 4));
        EXPECT_TRUE(out.write_at(0, "HE", 2));
        EXPECT_EQ(dir.read("f.bin"), "old"); // nothing replaced before the commit
        EXPECT_TRUE(out.commit());
        EXPECT_FALSE(out.commit()); // once only
        EXPECT_EQ(dir.read("f.bin"), "HEad" + big + "tail");
    }
    for (const std::size_t size : {std::size_t{3}, big.size()}) {
        // Dropped without a commit, small or while being flushed in the
        // background: the old file stays, no temporary left.
        AtomicFileWriter out(dir.file("f.bin"));
        EXPECT_TRUE(out.append(big.data(), size));
    }
    EXPECT_EQ(dir.read("f.bin"), "HEad" + big + "tail");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
}

using test::as_ordinary_user;

TEST(AtomicWrite, ReadOnlyTargetIsLeftAlone)
{
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    dir.write("ro.bin", "keep");
    ::chmod(dir.file("ro.bin").c_str(), 0444);
    const std::string target = dir.file("ro.bin");
    EXPECT_TRUE(
        as_ordinary_user([&] { return !write_file_atomically(target, std::string("new")); }));
    EXPECT_EQ(dir.read("ro.bin"), "keep");
}

// A folder the user may not write, holding a file the user may: no
// temporary file can go beside it, so the file is written in place.
TEST(AtomicWrite, WritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    dir.write("shared/orders.pgk", "old content");
    ::chmod(dir.file("shared/orders.pgk").c_str(), 0666);
    ::chmod(dir.file("shared").c_str(), 0555);
    const std::string target = dir.file("shared/orders.pgk");
    EXPECT_TRUE(
        as_ordinary_user([&] { return write_file_atomically(target, std::string("new")); }));
    EXPECT_EQ(dir.read("shared/orders.pgk"), "new");
    // A new file there still cannot be made.
    const std::string fresh = dir.file("shared/fresh.pgk");
    EXPECT_TRUE(as_ordinary_user([&] { return !write_file_atomically(fresh, std::string("x")); }));
    EXPECT_FALSE(dir.exists("shared/fresh.pgk"));
    ::chmod(dir.file("shared").c_str(), 0755);
}

// After the rename the folder is flushed too; a folder that can be written
// but not read (so not opened for that flush) still takes the save.
TEST(AtomicWrite, AFolderThatCannotBeReadStillTakesTheSave)
{
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    dir.write("dropbox/orders.pgk", "old content");
    ::chmod(dir.file("dropbox/orders.pgk").c_str(), 0666);
    ::chmod(dir.file("dropbox").c_str(), 0333);
    const std::string target = dir.file("dropbox/orders.pgk");
    EXPECT_TRUE(
        as_ordinary_user([&] { return write_file_atomically(target, std::string("new")); }));
    ::chmod(dir.file("dropbox").c_str(), 0755);
    EXPECT_EQ(dir.read("dropbox/orders.pgk"), "new");
}

TEST(TempFile, MoveAssignmentTakesTheOtherFileAndDropsItsOwn)
{
    auto a = TempFile::create();
    auto b = TempFile::create();
    ASSERT_TRUE(a && b);
    const std::string first = a->path();
    const std::string second = b->path();
    *a = std::move(*b);
    EXPECT_EQ(a->path(), second);
    struct stat st {};
    EXPECT_NE(::stat(first.c_str(), &st), 0) << "the file a held is removed";
    EXPECT_EQ(::stat(second.c_str(), &st), 0) << "the moved file lives on in a";
    b.reset();
    EXPECT_EQ(::stat(second.c_str(), &st), 0) << "the moved-from object owns nothing";
    a.reset();
    EXPECT_NE(::stat(second.c_str(), &st), 0);
}

TEST(MakeDirectories, CreatesParentsAndReportsFailure)
{
    test::TempDir dir;
    EXPECT_TRUE(make_directories(dir.file("a/b/c")));
    EXPECT_TRUE(dir.exists("a/b/c"));
    EXPECT_TRUE(make_directories(dir.file("a/b/c"))) << "an existing folder is fine";
    dir.write("plain", "x");
    EXPECT_FALSE(make_directories(dir.file("plain/sub"))) << "a file where a folder should be";
    EXPECT_FALSE(make_directories(""));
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

TEST(ReadWholeFile, BoundsAndFilesThatAreNoRegularFiles)
{
    test::TempDir dir;
    dir.write("ten", std::string("0123456789"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::uint64_t max;
        std::optional<std::string> bytes;
        ReadFailure why;
    };
    const Case cases[] = {
        {dir.file("ten"), UINT64_MAX, "0123456789", ReadFailure::none},
        {dir.file("ten"), 10, "0123456789", ReadFailure::none},
        {dir.file("ten"), 9, std::nullopt, ReadFailure::too_large},
        {dir.file("missing"), UINT64_MAX, std::nullopt, ReadFailure::cannot_open},
        // Neither waits: a FIFO without a writer, a folder.
        {dir.file("fifo"), UINT64_MAX, std::nullopt, ReadFailure::cannot_open},
        {dir.path(), UINT64_MAX, std::nullopt, ReadFailure::cannot_open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.max));
        ReadFailure why = ReadFailure::read_error;
        const auto got = read_whole_file(c.path, 4, c.max, &why);
        EXPECT_EQ(why, c.why);
        ASSERT_EQ(got.has_value(), c.bytes.has_value());
        if (got) {
            EXPECT_EQ(std::string(got->begin(), got->end()), *c.bytes);
        }
    }
    EXPECT_LT(open_regular_file(dir.file("fifo")), 0);
    // The start of a file: what a kind holds, however long the file.
    const auto start = read_file_start(dir.file("ten"), 4);
    ASSERT_TRUE(start);
    EXPECT_EQ(std::string(start->begin(), start->end()), "0123");
}

} // namespace
} // namespace kovra
