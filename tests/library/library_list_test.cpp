#include "library/library_file.h"
#include "library/library_list.h"
#include "library_fixtures.h"
#include "support/ordinary_user.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace kovra {
namespace {

using test::Bytes;
using test::lookup_file;
using test::program_file;
using test::setup_file;
using test::zeros;
using test::operator+;

std::size_t entries_in(const std::string& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

class LibraryList : public test::LibraryTest {
protected:
    // Writes the member files and the library from them into the folder.
    void write(const std::string& name, const Bytes& bytes) { dir_.write(name, bytes); }
    void expect_box(std::size_t i, const std::string& text, const std::string& caption)
    {
        ASSERT_LT(i, prompts_.boxes().size());
        EXPECT_EQ(prompts_.boxes()[i].text, text);
        EXPECT_EQ(prompts_.boxes()[i].caption, caption);
    }
    std::vector<std::string> files() const { return library.library_files; }
};

TEST_F(LibraryList, StartsWithTheEndMarkerAloneSelected)
{
    EXPECT_EQ(library_list_lines(), std::vector<std::string>{"<<END OF LIST>>"});
    EXPECT_EQ(library.library_list_total, 1);
    EXPECT_EQ(library.library_list_selection, 0);
    EXPECT_FALSE(library_file_selected());
}

TEST_F(LibraryList, AddInsertAndDeleteKeepTheSelectionAndTotal)
{
    library_list_add("/a/ONE.PGK");
    EXPECT_EQ(library.library_list_selection, 0);
    library_list_add("/a/TWO.PGK");
    EXPECT_EQ(library.library_list_selection, 1);
    EXPECT_EQ(library.library_list_total, 3);
    // Insert goes before the selected entry and selects the new one.
    library_list_insert("/a/NEW.LKK");
    EXPECT_EQ(files(), (std::vector<std::string>{"/a/ONE.PGK", "/a/NEW.LKK", "/a/TWO.PGK"}));
    EXPECT_EQ(library.library_list_selection, 1);
    // Insert on the end marker puts the file last.
    library.library_list_selection = 3;
    library_list_insert("/a/LAST.CFK");
    EXPECT_EQ(files().back(), "/a/LAST.CFK");
    EXPECT_EQ(library.library_list_selection, 3);
    EXPECT_EQ(library.library_list_total, 5);

    library.library_list_selection = 1;
    prompts_.answer(Answer::No);
    EXPECT_FALSE(library_list_delete());
    EXPECT_EQ(library_file_count(), 4);
    expect_box(0, "Delete File from Library?", "Kovra Programmer V1.17");
    EXPECT_EQ(prompts_.boxes()[0].buttons, Buttons::YesNo);

    prompts_.answer(Answer::Yes);
    EXPECT_TRUE(library_list_delete());
    EXPECT_EQ(files(), (std::vector<std::string>{"/a/ONE.PGK", "/a/TWO.PGK", "/a/LAST.CFK"}));
    EXPECT_EQ(library.library_list_selection, 1);
    EXPECT_EQ(library.library_list_total, 4);

    // On the end marker there is nothing to delete, and nothing is asked.
    library.library_list_selection = 3;
    EXPECT_FALSE(library_list_delete());
    EXPECT_EQ(prompts_.boxes().size(), 2u);
}

TEST_F(LibraryList, RebuildsTheListFromTheLibraryWithTheFilesAtHand)
{
    const Bytes alpha = program_file("ALPHA");
    const Bytes beta = lookup_file("BETA", {"one", "two"});
    const Bytes cfg = setup_file();
    write("ALPHA.PGK", alpha);
    write("BETA.LKK", beta);
    write("PLANT.CFK", cfg);
    write("PLANT.LBK", alpha + beta + cfg);
    EXPECT_EQ(open_library_file(dir_.file("PLANT.LBK")), 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"ALPHA.PGK", "BETA.LKK", "PLANT.CFK"}));
    EXPECT_EQ(library.library_list_total, 4);
    EXPECT_EQ(library_entry_path("BETA.LKK"), dir_.file("BETA.LKK"));
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(LibraryList, AMemberWhoseFileIsMissingIsLeftOut)
{
    write("BETA.LKK", lookup_file("BETA", {"x"}));
    write("LIB.LBK", program_file("ALPHA") + lookup_file("BETA", {"x"}));
    EXPECT_EQ(open_library_file(dir_.file("LIB.LBK")), 1);
    EXPECT_EQ(files(), std::vector<std::string>{"BETA.LKK"});
}

TEST_F(LibraryList, AFifoNamedLikeAMemberIsLeftOutAtOnce)
{
    write("BETA.LKK", lookup_file("BETA", {"x"}));
    ASSERT_EQ(::mkfifo(dir_.file("ALPHA.PGK").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir_.file("PIPE.LBK").c_str(), 0600), 0);
    write("LIB.LBK", program_file("ALPHA") + lookup_file("BETA", {"x"}));
    // Bounded: a reader stuck on a FIFO fails the test, and is let go by
    // opening the FIFOs for writing as well.
    auto opened = std::async(std::launch::async, [&] {
        const int listed = open_library_file(dir_.file("LIB.LBK"));
        const std::vector<std::string> kept = files();
        const int fifo = open_library_file(dir_.file("PIPE.LBK"));
        return std::make_tuple(listed, kept, fifo);
    });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "open_library_file waits on a FIFO";
        for (const char* f : {"ALPHA.PGK", "PIPE.LBK"})
            ::close(::open(dir_.file(f).c_str(), O_RDWR | O_NONBLOCK));
    }
    const auto [listed, kept, fifo] = opened.get();
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(kept, std::vector<std::string>{"BETA.LKK"});
    EXPECT_EQ(fifo, 0) << "a FIFO is no library";
}

TEST_F(LibraryList, AFileNamedInAnotherCaseIsFound)
{
    write("alpha.pgk", program_file("ALPHA"));
    write("Store.CFK", setup_file());
    write("store.lbk", program_file("ALPHA") + setup_file());
    EXPECT_EQ(open_library_file(dir_.file("store.lbk")), 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"alpha.pgk", "Store.CFK"}));

    // Of two names that differ only in case, always the same one.
    write("Alpha.PGK", program_file("ALPHA"));
    EXPECT_EQ(open_library_file(dir_.file("store.lbk")), 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"Alpha.PGK", "Store.CFK"}));
}

TEST_F(LibraryList, AMemberNameCannotReachOutsideTheFolder)
{
    write("x.PGK", program_file("X"));
    // "../x" as a program name would name a file in the parent folder.
    write("sub/placeholder", Bytes{});
    write("sub/LIB.LBK", program_file("../x"));
    EXPECT_EQ(open_library_file(dir_.file("sub/LIB.LBK")), 1);
    EXPECT_TRUE(files().empty());
}

TEST_F(LibraryList, AnEmptyFileIsAnEmptyLibrary)
{
    library_list_add("/old/ENTRY.PGK");
    write("EMPTY.LBK", Bytes{});
    EXPECT_EQ(open_library_file(dir_.file("EMPTY.LBK")), 1);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(library.library_list_total, 1);
    EXPECT_EQ(library.library_list_selection, 0);
}

TEST_F(LibraryList, ABadKindLetterKeepsTheMembersBeforeItAndFails)
{
    Bytes second = lookup_file("BETA", {"x"});
    second[4] = 'X';
    write("ALPHA.PGK", program_file("ALPHA"));
    write("BETA.LKK", lookup_file("BETA", {"x"}));
    write("BAD.LBK", program_file("ALPHA") + second + lookup_file("BETA", {"x"}));
    EXPECT_EQ(open_library_file(dir_.file("BAD.LBK")), 0);
    EXPECT_EQ(files(), std::vector<std::string>{"ALPHA.PGK"});

    // The librarian takes the kind letters in upper case only.
    Bytes lower = lookup_file("BETA", {"x"});
    lower[4] = 'r';
    write("LOWER.LBK", program_file("ALPHA") + lower);
    EXPECT_EQ(open_library_file(dir_.file("LOWER.LBK")), 0);
    EXPECT_EQ(files(), std::vector<std::string>{"ALPHA.PGK"});
}

TEST_F(LibraryList, ALibraryThatCannotBeReadWholeFails)
{
    write("ALPHA.PGK", program_file("ALPHA"));
    write("BETA.LKK", lookup_file("BETA", {"x"}));
    const Bytes alpha = program_file("ALPHA");
    const Bytes beta = lookup_file("BETA", {"x"});
    struct Case {
        const char* what;
        Bytes library;
        int result;
        std::size_t kept;
    };
    const std::vector<Case> cases = {
        {"stated size past the end", alpha + Bytes(beta.begin(), beta.end() - 1), 0, 1},
        {"size 0 before more members", alpha + zeros(8) + beta, 0, 1},
        {"zero padding at the end", alpha + beta + zeros(128), 1, 2},
        {"missing library", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.what) + ".LBK";
        if (std::string(c.what) != "missing library")
            write(name, c.library);
        EXPECT_EQ(open_library_file(dir_.file(name)), c.result);
        EXPECT_EQ(files().size(), c.kept);
    }
}

TEST_F(LibraryList, MoreThanTwoHundredFilesAtHandCannotBeListed)
{
    Bytes lib;
    for (int i = 0; i < 201; ++i) {
        const std::string name = "P" + std::to_string(i);
        write(name + ".PGK", program_file(name));
        lib = std::move(lib) + program_file(name);
    }
    write("BIG.LBK", lib);
    EXPECT_EQ(open_library_file(dir_.file("BIG.LBK")), 0);
    EXPECT_EQ(library_file_count(), 200);
    EXPECT_EQ(files().back(), "P199.PGK");
}

TEST_F(LibraryList, TheCheckNamesAMissingFile)
{
    write("ALPHA.PGK", program_file("ALPHA"));
    library_list_add(dir_.file("ALPHA.PGK"));
    library_list_add(dir_.file("GONE.PGK"));
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(valid_sys_files(), 0);
    ASSERT_EQ(prompts_.boxes().size(), 1u);
    expect_box(0, "The file " + dir_.file("GONE.PGK") + " not found. Could not add to Library!",
               "File Not Found");
}

TEST_F(LibraryList, TheCheckRefusesWhatIsNotAWholeSystemFile)
{
    Bytes lower = program_file("LOWER");
    lower[4] = 'i';
    Bytes cut = program_file("CUT");
    cut.pop_back();
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"NOTES.TXT", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
        {"FOUR.PGK", Bytes{0, 0, 0, 4}},
        {"EMPTY.PGK", Bytes{}},
        {"LOWER.PGK", lower},
        {"CUT.PGK", cut},
        {"ZERO.LKK", zeros(30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_library_state();
        prompts_.clear();
        write(c.name, c.bytes);
        library_list_add(dir_.file(c.name));
        prompts_.answer(Answer::Ok);
        EXPECT_EQ(valid_sys_files(), 0);
        ASSERT_EQ(prompts_.boxes().size(), 1u);
        expect_box(0, "The file " + dir_.file(c.name) + " is not a Valid System File!",
                   "Invalid System File");
        EXPECT_EQ(save_library_file(dir_.file("OUT.LBK")), 0);
        EXPECT_FALSE(dir_.exists("OUT.LBK"));
    }
}

TEST_F(LibraryList, TheCheckPassesSingleFilesPaddedFilesAndLibraries)
{
    write("ALPHA.PGK", program_file("ALPHA"));
    write("PADDED.LKK", lookup_file("PARTS", {"abc"}) + zeros(128));
    write("INNER.LBK", setup_file() + program_file("INNER"));
    for (const char* n : {"ALPHA.PGK", "PADDED.LKK", "INNER.LBK"})
        library_list_add(dir_.file(n));
    EXPECT_EQ(valid_sys_files(), 1);
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(LibraryList, SavingWritesTheFilesBackToBack)
{
    const Bytes stock = test::lookup_file_of_size("STOCK", 300);
    const Bytes count = program_file("COUNT", 500);
    write("STOCK.LKK", stock);
    write("COUNT.PGK", count);
    library_list_add(dir_.file("STOCK.LKK"));
    library_list_add(dir_.file("COUNT.PGK"));
    ASSERT_EQ(save_library_file(dir_.file("TWO.LBK")), 1);
    EXPECT_EQ(dir_.read_bytes("TWO.LBK"), stock + count);
    EXPECT_EQ(dir_.read_bytes("TWO.LBK").size(), 802u);
}

TEST_F(LibraryList, APaddedLookupAndTwoProgramsKeepAllThreeMembers)
{
    const Bytes parts = lookup_file("PARTS", {"abc", "hello world", ""});
    const Bytes one = program_file("ONE");
    const Bytes two = program_file("TWO", 300);
    // As after a block transfer: the lookup file padded to 128 bytes.
    write("PARTS.LKK", parts + zeros(128 - parts.size()));
    write("ONE.PGK", one);
    write("TWO.PGK", two);
    for (const char* n : {"PARTS.LKK", "ONE.PGK", "TWO.PGK"})
        library_list_add(dir_.file(n));
    ASSERT_EQ(valid_sys_files(), 1);
    ASSERT_EQ(save_library_file(dir_.file("KEEP.LBK")), 1);

    const Bytes saved = dir_.read_bytes("KEEP.LBK");
    EXPECT_EQ(saved, parts + one + two);
    const LIBRARY_WALK walk = walk_library(saved, KindLetters::upper_case);
    ASSERT_EQ(walk.members.size(), 3u);
    EXPECT_TRUE(walk.sound());
    EXPECT_EQ(test::slice(saved, walk.members[0].offset, walk.members[0].length), parts);
    EXPECT_EQ(test::slice(saved, walk.members[1].offset, walk.members[1].length), one);
    EXPECT_EQ(test::slice(saved, walk.members[2].offset, walk.members[2].length), two);

    // And the librarian reads the same three back.
    write("PARTS.LKK", parts);
    EXPECT_EQ(open_library_file(dir_.file("KEEP.LBK")), 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"PARTS.LKK", "ONE.PGK", "TWO.PGK"}));
}

TEST_F(LibraryList, FilesLargerThanOneCopyBlockAreCopiedWhole)
{
    std::vector<std::string> records(100, std::string(80, 'q'));
    records.push_back("end");
    const Bytes big = lookup_file("BIG", records);
    ASSERT_GT(big.size(), 4096u);
    write("BIG.LKK", big);
    write("ONE.PGK", program_file("ONE"));
    library_list_add(dir_.file("BIG.LKK"));
    library_list_add(dir_.file("ONE.PGK"));
    ASSERT_EQ(save_library_file(dir_.file("OUT.LBK")), 1);
    EXPECT_EQ(dir_.read_bytes("OUT.LBK"), big + program_file("ONE"));
}

TEST_F(LibraryList, AMissingListedFileLeavesTheOldLibraryAsItWas)
{
    const Bytes old = program_file("OLD") + setup_file();
    write("KEEP.LBK", old);
    write("ONE.PGK", program_file("ONE"));
    library_list_add(dir_.file("ONE.PGK"));
    library_list_add(dir_.file("GONE.PGK"));
    const std::size_t before = entries_in(dir_.path());
    EXPECT_EQ(save_library_file(dir_.file("KEEP.LBK")), 0);
    EXPECT_EQ(dir_.read_bytes("KEEP.LBK"), old);
    // Nor is any temporary file left beside it.
    EXPECT_EQ(entries_in(dir_.path()), before);
}

TEST_F(LibraryList, AnUnreadableListedFileLeavesTheOldLibraryAsItWas)
{
    // As an ordinary user (root reads every file), in a folder and over a
    // library that user may write: only the unreadable member stops the save.
    const Bytes old = program_file("OLD");
    write("KEEP.LBK", old);
    write("SECRET.PGK", program_file("SECRET"));
    ::chmod(dir_.path().c_str(), 0777);
    ::chmod(dir_.file("KEEP.LBK").c_str(), 0666);
    ::chmod(dir_.file("SECRET.PGK").c_str(), 0);
    library_list_add(dir_.file("SECRET.PGK"));
    const std::string keep = dir_.file("KEEP.LBK");
    EXPECT_TRUE(test::as_ordinary_user([&] { return save_library_file(keep) == 0; }));
    EXPECT_EQ(dir_.read_bytes("KEEP.LBK"), old);
    // Readable again, the same save as the same user goes through.
    ::chmod(dir_.file("SECRET.PGK").c_str(), 0644);
    EXPECT_TRUE(test::as_ordinary_user([&] { return save_library_file(keep) == 1; }));
    EXPECT_EQ(dir_.read_bytes("KEEP.LBK"), program_file("SECRET"));
}

TEST_F(LibraryList, AFolderListedAsAFileIsRefused)
{
    write("sub/ONE.PGK", program_file("ONE"));
    library_list_add(dir_.file("sub"));
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(valid_sys_files(), 0);
    EXPECT_EQ(prompts_.boxes().at(0).caption, "File Not Found");
    EXPECT_EQ(save_library_file(dir_.file("OUT.LBK")), 0);
}

TEST_F(LibraryList, TheLibraryMayBeOneOfItsOwnFiles)
{
    const Bytes old = program_file("OLD");
    write("GROW.LBK", old);
    write("NEW.PGK", program_file("NEW"));
    library_list_add(dir_.file("GROW.LBK"));
    library_list_add(dir_.file("NEW.PGK"));
    ASSERT_EQ(save_library_file(dir_.file("GROW.LBK")), 1);
    EXPECT_EQ(dir_.read_bytes("GROW.LBK"), old + program_file("NEW"));
}

TEST_F(LibraryList, ARebuiltListSavesFromTheLibrarysFolder)
{
    const Bytes alpha = program_file("ALPHA");
    const Bytes cfg = setup_file(3);
    write("ALPHA.PGK", alpha);
    write("PLANT.CFK", cfg);
    write("PLANT.LBK", alpha + cfg);
    ASSERT_EQ(open_library_file(dir_.file("PLANT.LBK")), 1);
    // Written elsewhere, the bare names still come from the library's folder.
    write("out/placeholder", Bytes{});
    EXPECT_EQ(valid_sys_files(), 1);
    ASSERT_EQ(save_library_file(dir_.file("out/COPY.LBK")), 1);
    EXPECT_EQ(dir_.read_bytes("out/COPY.LBK"), alpha + cfg);
}

TEST_F(LibraryList, AnEmptyListWritesAnEmptyLibrary)
{
    write("OLD.LBK", program_file("OLD"));
    ASSERT_EQ(save_library_file(dir_.file("OLD.LBK")), 1);
    EXPECT_TRUE(dir_.read_bytes("OLD.LBK").empty());
    EXPECT_EQ(save_library_file(dir_.file("no/such/folder/X.LBK")), 0);
}

TEST_F(LibraryList, EveryTruncatedPrefixGivesAnAnswer)
{
    const Bytes alpha = program_file("ALPHA");
    const Bytes beta = lookup_file("BETA", {"one", "two"});
    const Bytes cfg = setup_file();
    write("ALPHA.PGK", alpha);
    write("BETA.LKK", beta);
    write("CUT.CFK", cfg);
    const Bytes whole = alpha + beta + cfg;
    const std::vector<std::string> all = {"ALPHA.PGK", "BETA.LKK", "CUT.CFK"};
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        write("CUT.LBK", prefix);
        const int result = open_library_file(dir_.file("CUT.LBK"));
        // Sound where fewer than four bytes follow the last whole member:
        // too few to start another one.
        std::size_t last_end = 0;
        for (std::size_t end : {alpha.size(), alpha.size() + beta.size(), whole.size()})
            if (end <= n)
                last_end = end;
        const bool at_boundary = n - last_end < 4;
        EXPECT_EQ(result, at_boundary ? 1 : 0);
        ASSERT_LE(files().size(), all.size());
        EXPECT_EQ(files(), std::vector<std::string>(all.begin(), all.begin() + files().size()));

        // The cut file as the one listed file: the check and the save agree.
        reset_library_state();
        prompts_.clear();
        library_list_add(dir_.file("CUT.LBK"));
        const bool whole_members = last_end > 0 && at_boundary;
        if (!whole_members)
            prompts_.answer(Answer::Ok);
        EXPECT_EQ(valid_sys_files(), whole_members ? 1 : 0);
        EXPECT_EQ(save_library_file(dir_.file("OUT.LBK")), whole_members ? 1 : 0);
        if (whole_members) {
            // The tail too short to be a member is not part of it.
            EXPECT_EQ(dir_.read_bytes("OUT.LBK"), test::slice(prefix, 0, last_end));
        }
        std::remove(dir_.file("OUT.LBK").c_str());
    }
}

} // namespace
} // namespace kovra
