#include "common/byte_order.h"
#include "common/checksum.h"
#include "common/hand_over.h"
#include "platform/temp_file.h"
#include "setup/setup_file.h"
#include "setup/setup_model.h"
#include "setup_test_support.h"

#include <csignal>
#include <dirent.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace kovra {
namespace {

using Bytes = std::vector<std::uint8_t>;

void set_stated_size(Bytes& file, std::uint32_t L)
{
    file[0] = static_cast<std::uint8_t>(L >> 24);
    file[1] = static_cast<std::uint8_t>(L >> 16);
    file[2] = static_cast<std::uint8_t>(L >> 8);
    file[3] = static_cast<std::uint8_t>(L);
}

// A file of the given body (options and texts, kind letter included from
// offset 4) with a correct byte count and checksum.
Bytes sealed(Bytes file)
{
    set_stated_size(file, static_cast<std::uint32_t>(file.size()));
    append_checksum(file, checksum_whole_file);
    return file;
}

std::size_t files_in(const std::string& dir)
{
    std::size_t n = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                ++n;
        ::closedir(d);
    }
    return n;
}

class SetupFile : public test::SetupStateTest {
protected:
    // Exactly one warning box with this text and caption.
    void expect_one_box(const std::string& text, const std::string& caption)
    {
        ASSERT_EQ(prompts_.boxes().size(), 1u);
        EXPECT_EQ(prompts_.boxes()[0].text, text);
        EXPECT_EQ(prompts_.boxes()[0].caption, caption);
        EXPECT_EQ(prompts_.boxes()[0].icon, Icon::Exclamation);
        EXPECT_EQ(prompts_.boxes()[0].buttons, Buttons::Ok);
    }

    // Writes a file and opens it, starting from the default setup.
    int open_bytes(const Bytes& bytes, const std::string& name = "TEST.CFK")
    {
        dir_.write(name, bytes);
        return open_setup_file(dir_.file(name));
    }
};

TEST_F(SetupFile, DefaultSetupSavesAsTheEightyEightByteFile)
{
    ASSERT_TRUE(save_setup_file(dir_.file("DEFAULT.CFK")));
    const Bytes written = dir_.read_bytes("DEFAULT.CFK");
    EXPECT_EQ(written, test::golden_default_file());
    EXPECT_EQ(setup_file_image(), test::golden_default_file());
    EXPECT_TRUE(prompts_.boxes().empty());

    // The same golden file the kovra-tool tests compare against.
    const auto shipped = read_whole_file(KOVRA_TEST_DATA_DIR "/setup/default.cfk");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(*shipped, test::golden_default_file());
}

TEST_F(SetupFile, ByteCountFollowsTheTexts)
{
    setup.PREAMBLEB = "AB";
    setup.MODEMINIT = "";
    setup.EOT_TEXT = std::string(250, '\x7F');
    const Bytes image = setup_file_image();
    const std::uint32_t L = 73 + 3 + 1 + 1 + 1 + 1 + 251;
    ASSERT_EQ(image.size(), L + 2);
    EXPECT_EQ(read_be32(image.data()), L);
    EXPECT_EQ(image[73], 'A');
    EXPECT_EQ(image[74], 'B');
    EXPECT_EQ(image[75], 0);
    EXPECT_EQ(image[L - 1], 0);
    EXPECT_EQ(read_be16(image.data() + L),
              compute_checksum(image.data(), L, L, checksum_whole_file));
}

TEST_F(SetupFile, LoadAndSaveKeepEveryByteIncludingHiddenFlagBits)
{
    const SETUP_OPTIONS unusual = test::unusual_setup();
    setup = unusual;
    ASSERT_TRUE(save_setup_file(dir_.file("ALL.CFK")));
    const Bytes first = dir_.read_bytes("ALL.CFK");

    reset_setups();
    EXPECT_EQ(open_setup_file(dir_.file("ALL.CFK")), 1);
    EXPECT_TRUE(prompts_.boxes().empty());
    test::expect_same_setup(unusual, setup);
    EXPECT_EQ(int{setup.C39FLAGS}, 0xE1);

    ASSERT_TRUE(save_setup_file(dir_.file("AGAIN.CFK")));
    EXPECT_EQ(dir_.read_bytes("AGAIN.CFK"), first);
}

TEST_F(SetupFile, ChecksumIsVerifiedUnderTheProgressWindow)
{
    ASSERT_EQ(open_bytes(test::golden_default_file()), 1);
    ASSERT_FALSE(prompts_.progress().empty());
    EXPECT_EQ(prompts_.progress().front().kind, test::ProgressEvent::Open);
    EXPECT_EQ(prompts_.progress().front().caption, "Open File Checksum");
    EXPECT_EQ(prompts_.progress().back().kind, test::ProgressEvent::Close);
}

TEST_F(SetupFile, TextsAreCutToTheWriterCapacity)
{
    // Longer texts can only come from code, never from a dialog; the file
    // must still read back, so the writer holds the capacity.
    setup.PHONENUM = std::string(40, '9');
    setup.SOT_TEXT = std::string(300, 'x');
    ASSERT_TRUE(save_setup_file(dir_.file("LONG.CFK")));
    reset_setups();
    ASSERT_EQ(open_setup_file(dir_.file("LONG.CFK")), 1);
    EXPECT_EQ(setup.PHONENUM, std::string(29, '9'));
    EXPECT_EQ(setup.SOT_TEXT, std::string(250, 'x'));
    EXPECT_EQ(setup.EOT_TEXT, "");
}

TEST_F(SetupFile, ZeroPaddingAfterTheChecksumIsIgnored)
{
    setup = test::unusual_setup();
    const Bytes image = setup_file_image();
    for (std::size_t padding : {1u, 127u, 128u, 1024u}) {
        reset_setups();
        Bytes padded = image;
        padded.resize(image.size() + padding, 0);
        EXPECT_EQ(setup_file_shape(padded), SetupFileShape::padded);
        EXPECT_EQ(open_bytes(padded), 1) << padding;
        test::expect_same_setup(test::unusual_setup(), setup);
    }
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(SetupFile, LowerCaseKindLetterIsASetupFile)
{
    Bytes file = test::golden_default_file();
    file.resize(file.size() - 2);
    file[4] = 's';
    file[5] = 0x7F;
    EXPECT_EQ(open_bytes(sealed(file)), 1);
    EXPECT_EQ(int{setup.C39FLAGS}, 0x7F);
}

TEST_F(SetupFile, OneChangedByteGivesInvalidChecksumWithTheValuesInEffect)
{
    const Bytes good = test::golden_default_file();
    // Every byte from the options to the last text, and the checksum itself.
    for (std::size_t at = 5; at < good.size(); ++at) {
        prompts_.clear();
        reset_setups();
        Bytes bad = good;
        bad[at] ^= 0x40;
        prompts_.answer(Answer::Ok);
        EXPECT_EQ(open_bytes(bad), 255) << "offset " << at;
        expect_one_box("Invalid Checksum in Setup File!", "Invalid Checksum");
        if (at < setup_texts_offset) {
            const SETUP_OPTION& option = setup_option_table[at - setup_options_offset];
            EXPECT_EQ(int{setup.*option.member}, int{bad[at]}) << option.name;
        }
    }
    // A zero byte that became a character joins two texts: read as such.
    reset_setups();
    Bytes bad = good;
    bad[73] = 'Q';
    prompts_.clear();
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(bad), 255);
    EXPECT_EQ(setup.PREAMBLEB, "Q");
    EXPECT_EQ(setup.PHONENUM, "AT&F&C1");
    EXPECT_EQ(setup.MODEMINIT, "");
    expect_one_box("Invalid Checksum in Setup File!", "Invalid Checksum");
}

TEST_F(SetupFile, FilesOfAnotherKindAreNotValidSetupFiles)
{
    setup = test::unusual_setup();
    for (char kind : {'I', 'R', 'x'}) {
        prompts_.clear();
        Bytes file = test::golden_default_file();
        file.resize(file.size() - 2);
        file[4] = static_cast<std::uint8_t>(kind);
        prompts_.answer(Answer::Ok);
        EXPECT_EQ(open_bytes(sealed(file)), 0) << kind;
        expect_one_box("Not a Valid Setup File!", "Open File");
        test::expect_same_setup(test::unusual_setup(), setup);
    }
}

TEST_F(SetupFile, UnreadableOrTooShortFilesLeaveTheSetup)
{
    setup = test::unusual_setup();
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_setup_file(dir_.file("MISSING.CFK")), 0);
    expect_one_box("Cannot Open Setup File!", "Open File");
    prompts_.clear();
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_setup_file(dir_.path()), 0); // a folder
    expect_one_box("Cannot Open Setup File!", "Open File");

    for (std::size_t size = 0; size < 5; ++size) {
        prompts_.clear();
        Bytes stub(test::golden_default_file().begin(),
                   test::golden_default_file().begin() + static_cast<long>(size));
        prompts_.answer(Answer::Ok);
        EXPECT_EQ(open_bytes(stub), 0) << size;
        expect_one_box("Not a Valid Setup File!", "Open File");
    }
    // A byte count and kind letter but no room for the options.
    prompts_.clear();
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(sealed({0, 0, 0, 0, 'S', 1, 2, 3})), 0);
    expect_one_box("Not a Valid Setup File!", "Open File");
    test::expect_same_setup(test::unusual_setup(), setup);
}

TEST_F(SetupFile, OverlongTextIsCutAndTheTextsAfterItStayInStep)
{
    Bytes file(test::golden_default_file().begin(), test::golden_default_file().begin() + 73);
    const std::string preamble(40, 'A');
    file.insert(file.end(), preamble.begin(), preamble.end());
    file.push_back(0);
    for (const char* t : {"POST", "123", "ATH", "\x02", "\x03"}) {
        file.insert(file.end(), t, t + std::string(t).size());
        file.push_back(0);
    }
    ASSERT_EQ(open_bytes(sealed(file)), 1);
    EXPECT_EQ(setup.PREAMBLEB, std::string(32, 'A'));
    EXPECT_EQ(setup.POSTAMBLEB, "POST");
    EXPECT_EQ(setup.PHONENUM, "123");
    EXPECT_EQ(setup.MODEMINIT, "ATH");
    EXPECT_EQ(setup.SOT_TEXT, "\x02");
    EXPECT_EQ(setup.EOT_TEXT, "\x03");
}

TEST_F(SetupFile, TextRunningIntoTheEndOfTheDataEndsThere)
{
    Bytes file(test::golden_default_file().begin(), test::golden_default_file().begin() + 73);
    file.push_back(0); // PREAMBLEB
    file.push_back(0); // POSTAMBLEB
    for (char c : std::string("5551234"))
        file.push_back(static_cast<std::uint8_t>(c)); // PHONENUM, no zero byte
    setup = test::unusual_setup();
    ASSERT_EQ(open_bytes(sealed(file)), 1);
    EXPECT_EQ(setup.PREAMBLEB, "");
    EXPECT_EQ(setup.PHONENUM, "5551234");
    EXPECT_EQ(setup.MODEMINIT, "");
    EXPECT_EQ(setup.SOT_TEXT, "");
    EXPECT_EQ(setup.EOT_TEXT, "");
}

// A prefix of a file, with its byte count mended so that it is taken for a
// single file and the body reader meets data that stops anywhere.
TEST_F(SetupFile, EveryTruncatedPrefixGivesAnAnswer)
{
    setup = test::unusual_setup();
    const Bytes whole = setup_file_image();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        prompts_.clear();
        Bytes prefix(whole.begin(), whole.begin() + static_cast<long>(n));
        // As it is: too short, or more data announced than present (a library
        // to the reader, which the default chooser declines).
        prompts_.answer(Answer::Ok);
        const int as_is = open_bytes(prefix);
        EXPECT_EQ(as_is, 0) << n;
        ASSERT_EQ(prompts_.boxes().size(), 1u) << n;
        EXPECT_EQ(prompts_.boxes()[0].text, "Not a Valid Setup File!") << n;
        if (n >= 6) {
            set_stated_size(prefix, static_cast<std::uint32_t>(n - 2));
            prompts_.answer(Answer::Ok);
            const int mended = open_bytes(prefix);
            EXPECT_TRUE(mended == 0 || mended == 255) << n << " gave " << mended;
            EXPECT_EQ(mended == 0, n - 2 < setup_texts_offset) << n;
            ASSERT_EQ(prompts_.boxes().size(), 2u) << n;
            EXPECT_EQ(prompts_.boxes()[1].text,
                      mended == 0 ? "Not a Valid Setup File!" : "Invalid Checksum in Setup File!")
                << n;
        }
    }
}

TEST_F(SetupFile, OlderModelFilesGoToTheConversion)
{
    static std::string converted_path;
    static int calls = 0;
    converted_path.clear();
    calls = 0;
    hand_overs.convert_older_setup = [](const std::string& path) {
        converted_path = path;
        ++calls;
        return 7;
    };
    // Third byte 0x7C (a Luvan kind field) and a length that is not L + 2.
    Bytes luvan(170, 0x11);
    luvan[2] = 0x7C;
    EXPECT_EQ(open_bytes(luvan, "OLD.CFG"), 7);
    EXPECT_EQ(converted_path, dir_.file("OLD.CFG"));
    // A kind letter none of I, R, S.
    Bytes odd = test::golden_default_file();
    odd[4] = 'Z';
    odd.push_back(1);
    EXPECT_EQ(open_bytes(odd, "ODD.CFG"), 7);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(SetupFile, WithoutTheConversionOlderModelFilesAreRefused)
{
    setup = test::unusual_setup();
    Bytes luvan(170, 0x11);
    luvan[2] = 0x7C;
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(luvan, "OLD.CFG"), 0);
    expect_one_box("Not a Valid Setup File!", "Open File");
    test::expect_same_setup(test::unusual_setup(), setup);
}

class SetupLibrary : public SetupFile {
protected:
    // A library of a setup file followed by a program file.
    Bytes library() const
    {
        Bytes lib = test::golden_default_file();
        Bytes program = test::golden_default_file();
        program[4] = 'I';
        lib.insert(lib.end(), program.begin(), program.end());
        return lib;
    }

    static inline std::string member_bytes;
    static inline std::string member_dir;
    static inline std::string member_path;
    static inline std::string offered_path;
    static inline int answer = 1;

    // Stands in for the member chooser: copies member_bytes to a new
    // temporary file in the test's folder and hands it over.
    static int choose(const std::string& library, std::optional<TempFile>& copy)
    {
        offered_path = library;
        if (answer != 1)
            return answer;
        copy = TempFile::create(member_dir, "member-");
        if (!copy || !write_file_atomically(copy->path(), member_bytes))
            return 0;
        member_path = copy->path();
        return 1;
    }
    // A copy was handed over, and the reader has removed it.
    static void expect_copy_removed()
    {
        ASSERT_FALSE(member_path.empty()) << "no copy was handed over";
        EXPECT_NE(::access(member_path.c_str(), F_OK), 0) << member_path;
    }

    void SetUp() override
    {
        SetupFile::SetUp();
        member_dir = dir_.path();
        member_path.clear();
        answer = 1;
        offered_path.clear();
        hand_overs.choose_library_member = [](void*, const std::string& library, char,
                                              std::optional<TempFile>& copy) {
            return choose(library, copy);
        };
    }
};

TEST_F(SetupLibrary, ChosenSetupMemberIsLoadedAndItsCopyDeleted)
{
    const SETUP_OPTIONS unusual = test::unusual_setup();
    const Bytes image = setup_file_image(unusual);
    member_bytes.assign(image.begin(), image.end());
    EXPECT_EQ(setup_file_shape(library()), SetupFileShape::library);
    EXPECT_EQ(open_bytes(library(), "PLANT.LBK"), 1);
    EXPECT_EQ(offered_path, dir_.file("PLANT.LBK"));
    test::expect_same_setup(unusual, setup);
    expect_copy_removed();
    EXPECT_TRUE(dir_.exists("PLANT.LBK"));
    EXPECT_TRUE(prompts_.boxes().empty());
}

TEST_F(SetupLibrary, MemberOfAnotherKindIsRefusedAndDeleted)
{
    Bytes program = test::golden_default_file();
    program[4] = 'I';
    member_bytes.assign(program.begin(), program.end());
    setup = test::unusual_setup();
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(library(), "PLANT.LBK"), 0);
    expect_one_box("Not a Valid Setup File!", "Open File");
    test::expect_same_setup(test::unusual_setup(), setup);
    expect_copy_removed();
}

TEST_F(SetupLibrary, MemberWithABadChecksumGives255AndIsDeleted)
{
    Bytes image = setup_file_image(test::unusual_setup());
    image[10] ^= 1;
    member_bytes.assign(image.begin(), image.end());
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(library(), "PLANT.LBK"), 255);
    expect_one_box("Invalid Checksum in Setup File!", "Invalid Checksum");
    EXPECT_EQ(int{setup.*setup_option_table[5].member}, int{image[10]});
    expect_copy_removed();
}

TEST_F(SetupLibrary, CancelledChoiceReturnsItsResultAndChangesNothing)
{
    answer = -1;
    setup = test::unusual_setup();
    EXPECT_EQ(open_bytes(library(), "PLANT.LBK"), -1);
    EXPECT_TRUE(prompts_.boxes().empty());
    test::expect_same_setup(test::unusual_setup(), setup);
    EXPECT_TRUE(dir_.exists("PLANT.LBK"));
}

TEST_F(SetupLibrary, ChooserThatGivesNoCopyNeverDeletesTheLibrary)
{
    hand_overs.choose_library_member = [](void*, const std::string&, char,
                                          std::optional<TempFile>&) { return 1; };
    // Nothing usable: the library itself is not read as the member, and it
    // stays.
    setup = test::unusual_setup();
    EXPECT_EQ(open_bytes(library(), "PLANT.LBK"), 0);
    test::expect_same_setup(test::unusual_setup(), setup);
    EXPECT_TRUE(dir_.exists("PLANT.LBK"));
}

TEST_F(SetupLibrary, WithoutTheLibrarianALibraryIsRefused)
{
    hand_overs = HAND_OVERS{};
    setup = test::unusual_setup();
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(library(), "PLANT.LBK"), 0);
    expect_one_box("Not a Valid Setup File!", "Open File");
    test::expect_same_setup(test::unusual_setup(), setup);
}

TEST_F(SetupFile, ProgramFileIsRefusedNotTakenForALibrary)
{
    // Kind I with a size of exactly L + 2: a single program file.
    Bytes program = test::golden_default_file();
    program[4] = 'I';
    program.resize(program.size() - 2);
    static bool chooser_called = false;
    chooser_called = false;
    hand_overs.choose_library_member = [](void*, const std::string&, char,
                                          std::optional<TempFile>&) {
        chooser_called = true;
        return 0;
    };
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(sealed(program), "ORDERS.PGK"), 0);
    expect_one_box("Not a Valid Setup File!", "Open File");
    EXPECT_FALSE(chooser_called);
}

TEST_F(SetupFile, HugeByteCountDoesNotOverflow)
{
    Bytes file = test::golden_default_file();
    set_stated_size(file, 0xFFFFFFFFu);
    EXPECT_EQ(setup_file_shape(file), SetupFileShape::library);
    set_stated_size(file, 0xFFFFFFFEu);
    EXPECT_EQ(setup_file_shape(file), SetupFileShape::library);
    prompts_.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(file), 0);
    expect_one_box("Not a Valid Setup File!", "Open File");
}

TEST_F(SetupFile, SaveFailureNamesTheProblem)
{
    prompts_.answer(Answer::Ok);
    EXPECT_FALSE(save_setup_file(dir_.file("no-such-folder/S.CFK")));
    expect_one_box("Cannot Save Setup File.\nFile Creation Error!", "Save File");
}

// The write is cut short by a file size limit (which binds root too): the
// old setup file must survive whole and no temporary file may be left.
TEST_F(SetupFile, FailedSaveLeavesThePreviousFileAsItWas)
{
    setup = test::unusual_setup();
    ASSERT_TRUE(save_setup_file(dir_.file("KEEP.CFK")));
    const Bytes before = dir_.read_bytes("KEEP.CFK");
    ASSERT_GT(before.size(), 200u);

    setup.POSTAMBLEB = "changed";
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    prompts_.answer(Answer::Ok);
    const bool saved = save_setup_file(dir_.file("KEEP.CFK"));
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    expect_one_box("Cannot Save Setup File.\nFile Creation Error!", "Save File");
    EXPECT_EQ(dir_.read_bytes("KEEP.CFK"), before);
    EXPECT_EQ(files_in(dir_.path()), 1u);
}

TEST(SetupFileShape, RecognisesOnlySingleOrPaddedSetupFiles)
{
    struct Case {
        const char* what;
        Bytes bytes;
        bool setup;
    };
    const Bytes good = test::golden_default_file();
    Bytes padded = good;
    padded.resize(200, 0);
    Bytes trailing = good;
    trailing.push_back(9);
    Bytes program = good;
    program[4] = 'I';
    const Case cases[] = {
        {"default", good, true},
        {"padded", padded, true},
        {"trailing data", trailing, false},
        {"program", program, false},
        {"empty", {}, false},
        {"four bytes", Bytes(good.begin(), good.begin() + 4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_setup_file(c.bytes), c.setup) << c.what;
}

} // namespace
} // namespace kovra
