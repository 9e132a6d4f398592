#include "app/hand_overs.h"
#include "common/hand_over.h"
#include "library/library_extract.h"
#include "library_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace kovra {
namespace {

using test::Bytes;
using test::lookup_file;
using test::program_file;
using test::setup_file;
using test::zeros;
using test::operator+;

// What the scripted dialog saw and answers.
struct DialogScript {
    int calls = 0;
    int answer = -1;
    std::vector<std::string> lines;
    int selection = -1;
    bool open_enabled = false;
    std::string ptr;
};
DialogScript script;

int scripted_dialog(void*, const EXTRACT_FILE_LIST& list)
{
    ++script.calls;
    script.lines = list.lines;
    script.selection = list.library_list_selection;
    script.open_enabled = list.open_enabled();
    script.ptr = list.ptr;
    return script.answer;
}

std::size_t files_in(const std::string& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

class LibraryExtract : public test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        script = DialogScript{};
        library_hooks.choose_library_member = &scripted_dialog;
        dir_.write("PLANT.LBK", alpha + beta + cfg);
    }
    std::string plant() const { return dir_.file("PLANT.LBK"); }

    const Bytes alpha = program_file("ALPHA");
    const Bytes beta = lookup_file("BETA", {"one", "two"});
    const Bytes cfg = setup_file();
};

TEST_F(LibraryExtract, TheDialogShowsOneLinePerMemberAndTheEndMarker)
{
    const EXTRACT_FILE_LIST list = build_extract_file_list(plant());
    EXPECT_EQ(list.lines, (std::vector<std::string>{"Program (ALPHA)", "Lookup (BETA)", "Setup",
                                                    "<<END OF LIST>>"}));
    EXPECT_EQ(list.library_list_total, 4);
    EXPECT_EQ(list.library_list_selection, 0);
    EXPECT_TRUE(list.open_enabled());
    EXPECT_FALSE(list.damaged);
    EXPECT_EQ(list.ptr, plant());
}

TEST_F(LibraryExtract, OpenAtOnceExtractsTheProgramMember)
{
    script.answer = 0;
    const LIBRARY_MEMBER_FILE member = open_library_member(nullptr, plant(), 0);
    EXPECT_EQ(script.calls, 1);
    EXPECT_EQ(script.selection, 0);
    EXPECT_TRUE(script.open_enabled);
    ASSERT_EQ(member.result, 1);
    ASSERT_TRUE(member.ok());
    EXPECT_EQ(*read_whole_file(member.path()), alpha);
}

TEST_F(LibraryExtract, TheMemberGoesToAPrivateTemporaryFileThatIsRemovedAfterwards)
{
    script.answer = 1;
    std::string path;
    {
        const LIBRARY_MEMBER_FILE member = open_library_member(nullptr, plant(), 0);
        ASSERT_TRUE(member.ok());
        path = member.path();
        EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(tmp_.path()));
        EXPECT_EQ(*read_whole_file(path), beta);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Two extractions never share a name.
        const LIBRARY_MEMBER_FILE again = open_library_member(nullptr, plant(), 0);
        ASSERT_TRUE(again.ok());
        EXPECT_NE(again.path(), path);
        EXPECT_EQ(*read_whole_file(again.path()), beta);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(files_in(tmp_.path()), 0u);
}

TEST_F(LibraryExtract, CancelGivesMinusOneAndLeavesNoFile)
{
    for (int answer : {-1, 3, 99, -7}) {
        SCOPED_TRACE(answer);
        script.answer = answer;
        const LIBRARY_MEMBER_FILE member = open_library_member(nullptr, plant(), 0);
        EXPECT_EQ(member.result, -1);
        EXPECT_FALSE(member.ok());
        EXPECT_EQ(member.path(), "");
        EXPECT_EQ(files_in(tmp_.path()), 0u);
    }
}

TEST_F(LibraryExtract, WithoutADialogEveryChoiceIsCancelled)
{
    library_hooks = LIBRARY_HOOKS{};
    const LIBRARY_MEMBER_FILE member = open_library_member(nullptr, plant(), 0);
    EXPECT_EQ(member.result, -1);
    EXPECT_FALSE(member.ok());
    EXPECT_EQ(files_in(tmp_.path()), 0u);
}

// The readers' hand-over as the programs wire it: the reader is given the
// member's temporary copy, which goes when the reader drops it.
TEST_F(LibraryExtract, TheHandOverGivesTheReaderACopyThatGoesWithIt)
{
    const HAND_OVERS saved = hand_overs;
    wire_core_hand_overs();
    script.answer = 0;
    std::string path;
    {
        std::optional<TempFile> member;
        ASSERT_EQ(take_library_member(nullptr, plant(), 'S', member), 1);
        ASSERT_TRUE(member.has_value());
        EXPECT_EQ(script.lines, (std::vector<std::string>{"Setup", "<<END OF LIST>>"}));
        EXPECT_EQ(script.ptr, plant());
        path = member->path();
        EXPECT_NE(path, plant());
        EXPECT_EQ(*read_whole_file(path), cfg);
        EXPECT_EQ(files_in(tmp_.path()), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "the copy goes with the reader's object";
    EXPECT_EQ(files_in(tmp_.path()), 0u);

    // A choice past the offered members is no choice: nothing handed over.
    script.answer = 1;
    std::optional<TempFile> none;
    EXPECT_EQ(take_library_member(nullptr, plant(), 'S', none), -1);
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(files_in(tmp_.path()), 0u);
    EXPECT_EQ(*read_whole_file(plant()), alpha + beta + cfg) << "the library stays as it was";
    hand_overs = saved;
}

TEST_F(LibraryExtract, ACopyThatCannotBeMadeIsNoSuccess)
{
    ::setenv("TMPDIR", dir_.file("no/such/folder").c_str(), 1);
    script.answer = 0;
    const LIBRARY_MEMBER_FILE member = open_library_member(nullptr, plant(), 0);
    EXPECT_EQ(member.result, 0);
    EXPECT_FALSE(member.ok());
}

TEST_F(LibraryExtract, AReaderIsOfferedOnlyTheMembersOfItsKind)
{
    dir_.write("MIXED.LBK", alpha + cfg + program_file("GAMMA") + beta);
    struct Case {
        char kind;
        std::vector<std::string> lines;
        Bytes first;
    };
    const std::vector<Case> cases = {
        {'I', {"Program (ALPHA)", "Program (GAMMA)", "<<END OF LIST>>"}, alpha},
        {'r', {"Lookup (BETA)", "<<END OF LIST>>"}, beta},
        {'S', {"Setup", "<<END OF LIST>>"}, cfg},
        {0,
         {"Program (ALPHA)", "Setup", "Program (GAMMA)", "Lookup (BETA)", "<<END OF LIST>>"},
         alpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        script.answer = 0;
        const LIBRARY_MEMBER_FILE member =
            open_library_member(nullptr, dir_.file("MIXED.LBK"), c.kind);
        ASSERT_TRUE(member.ok());
        EXPECT_EQ(script.lines, c.lines);
        EXPECT_EQ(*read_whole_file(member.path()), c.first);
    }
    // The second program, by its place among the programs.
    script.answer = 1;
    const LIBRARY_MEMBER_FILE gamma = open_library_member(nullptr, dir_.file("MIXED.LBK"), 'I');
    ASSERT_TRUE(gamma.ok());
    EXPECT_EQ(*read_whole_file(gamma.path()), program_file("GAMMA"));
}

TEST_F(LibraryExtract, ALibraryWithoutAMemberOfTheKindOffersOnlyTheEndMarker)
{
    dir_.write("PROGS.LBK", alpha + program_file("GAMMA"));
    script.answer = 0;
    const LIBRARY_MEMBER_FILE member = open_library_member(nullptr, dir_.file("PROGS.LBK"), 'S');
    EXPECT_EQ(script.lines, std::vector<std::string>{"<<END OF LIST>>"});
    EXPECT_FALSE(script.open_enabled);
    EXPECT_EQ(member.result, -1);
}

TEST_F(LibraryExtract, KindLettersAreTakenInEitherCase)
{
    Bytes lower = lookup_file("LOW", {"x"});
    lower[4] = 'r';
    dir_.write("LOWER.LBK", alpha + lower);
    script.answer = 1;
    const LIBRARY_MEMBER_FILE member = open_library_member(nullptr, dir_.file("LOWER.LBK"), 'R');
    EXPECT_EQ(script.lines, (std::vector<std::string>{"Lookup (LOW)", "<<END OF LIST>>"}));
    EXPECT_EQ(member.result, -1); // index 1 is the end marker
    script.answer = 0;
    const LIBRARY_MEMBER_FILE chosen = open_library_member(nullptr, dir_.file("LOWER.LBK"), 'R');
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(*read_whole_file(chosen.path()), lower);
}

TEST_F(LibraryExtract, ADamagedLibraryShowsTheMembersReadUpToTheFault)
{
    Bytes bad = lookup_file("BAD", {"x"});
    bad[4] = 'X';
    struct Case {
        const char* what;
        Bytes library;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"bad kind letter", alpha + bad + beta, {"Program (ALPHA)", "<<END OF LIST>>"}},
        {"cut short",
         alpha + Bytes(beta.begin(), beta.end() - 2),
         {"Program (ALPHA)", "<<END OF LIST>>"}},
        {"size 0 before data", alpha + zeros(4) + beta, {"Program (ALPHA)", "<<END OF LIST>>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir_.write("DAMAGED.LBK", c.library);
        const EXTRACT_FILE_LIST list = build_extract_file_list(dir_.file("DAMAGED.LBK"));
        EXPECT_EQ(list.lines, c.lines);
        EXPECT_TRUE(list.damaged);
    }
    const EXTRACT_FILE_LIST missing = build_extract_file_list(dir_.file("NONE.LBK"));
    EXPECT_EQ(missing.lines, std::vector<std::string>{"<<END OF LIST>>"});
    EXPECT_TRUE(missing.damaged);
    EXPECT_FALSE(missing.open_enabled());
}

TEST_F(LibraryExtract, TheSelectionFollowsTheListAndOpenIsOffOnTheMarker)
{
    EXTRACT_FILE_LIST list = build_extract_file_list(plant());
    list.select(2);
    EXPECT_EQ(list.library_list_selection, 2);
    EXPECT_TRUE(list.open_enabled());
    list.select(3);
    EXPECT_FALSE(list.open_enabled());
    list.select(7); // not a line: the selection stays
    EXPECT_EQ(list.library_list_selection, 3);
    list.select(-1);
    EXPECT_EQ(list.library_list_selection, 3);
}

TEST_F(LibraryExtract, TheMemberIsTheLibraryAsTheDialogSawIt)
{
    EXTRACT_FILE_LIST list = build_extract_file_list(plant());
    // The file changes while the dialog is open: the copy is what was shown.
    dir_.write("PLANT.LBK", Bytes{});
    const std::optional<TempFile> copy = extract_member_to_temp_file(list, 2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*read_whole_file(copy->path()), cfg);
    EXPECT_FALSE(extract_member_to_temp_file(list, 3));
    // A list whose member does not lie inside its bytes is not copied.
    list.members[0].length = list.bytes.size() + 1;
    EXPECT_FALSE(extract_member_to_temp_file(list, 0));
}

TEST_F(LibraryExtract, EveryTruncatedPrefixGivesAnAnswerAndWholeMembersOnly)
{
    const Bytes whole = alpha + beta + cfg + zeros(40);
    const std::size_t sizes[] = {alpha.size(), beta.size(), cfg.size()};
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        dir_.write("CUT.LBK", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        const EXTRACT_FILE_LIST list = build_extract_file_list(dir_.file("CUT.LBK"));
        ASSERT_EQ(list.lines.size(), list.members.size() + 1);
        for (std::size_t i = 0; i < list.members.size(); ++i) {
            EXPECT_EQ(list.members[i].length, sizes[i]);
            const std::optional<TempFile> copy = extract_member_to_temp_file(list, i);
            ASSERT_TRUE(copy);
            EXPECT_EQ(*read_whole_file(copy->path()),
                      test::slice(whole, list.members[i].offset, list.members[i].length));
        }
    }
    EXPECT_EQ(files_in(tmp_.path()), 0u);
}

TEST_F(LibraryExtract, TheToolWritesAMemberByItsNumber)
{
    Bytes lower = setup_file(7);
    lower[4] = 's';
    dir_.write("TOOL.LBK", alpha + beta + lower);
    const std::string lib = dir_.file("TOOL.LBK");
    ASSERT_EQ(write_library_member(lib, 1, dir_.file("out.lkk")), 1);
    EXPECT_EQ(dir_.read_bytes("out.lkk"), beta);
    ASSERT_EQ(write_library_member(lib, 2, dir_.file("out.cfk")), 1);
    EXPECT_EQ(dir_.read_bytes("out.cfk"), lower);
    EXPECT_EQ(write_library_member(lib, 3, dir_.file("none")), 0);
    EXPECT_FALSE(dir_.exists("none"));
    EXPECT_EQ(write_library_member(dir_.file("MISSING.LBK"), 0, dir_.file("none")), 0);
    EXPECT_EQ(write_library_member(lib, 0, dir_.file("no/such/folder/x")), 0);

    const LIBRARY_WALK walk = walk_library(dir_.read_bytes("TOOL.LBK"), KindLetters::either_case);
    ASSERT_EQ(walk.members.size(), 3u);
    EXPECT_STREQ(member_kind_name(walk.members[0]), "program");
    EXPECT_STREQ(member_kind_name(walk.members[1]), "lookup");
    EXPECT_STREQ(member_kind_name(walk.members[2]), "setup");
}

} // namespace
} // namespace kovra
