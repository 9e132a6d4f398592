#include "common/checksum.h"
#include "common/hand_over.h"
#include "platform/temp_file.h"
#include "program/program_file.h"
#include "program_fixtures.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace kovra {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ProgramFile : public ::testing::Test {
protected:
    void SetUp() override { test::reset_program(); }
    void TearDown() override { test::reset_program(); }

    // Opens bytes written to a file, as the programming window does: the
    // model emptied first.
    int open_bytes(const Bytes& bytes, const std::string& name = "IN.PGK")
    {
        dir.write(name, bytes);
        free_prog_memory();
        init_programming();
        return open_program_file(dir.file(name));
    }

    // A program image with a correct byte count and checksum around body
    // (the bytes from offset 4 on).
    static Bytes with_count_and_checksum(Bytes image)
    {
        const std::uint32_t L = static_cast<std::uint32_t>(image.size());
        image[0] = static_cast<std::uint8_t>(L >> 24);
        image[1] = static_cast<std::uint8_t>(L >> 16);
        image[2] = static_cast<std::uint8_t>(L >> 8);
        image[3] = static_cast<std::uint8_t>(L);
        append_checksum(image, checksum_program);
        return image;
    }

    // The TEST program without its checksum (L bytes of data).
    static Bytes test_data()
    {
        return Bytes(test::test_program_bytes.begin(), test::test_program_bytes.end() - 2);
    }

    test::TempDir dir;
    test::ScriptedPrompts prompts;
};

// ------------------------------------------------------------ golden file

// The one field of TEST is a field as init_field makes it: these bytes
// carry the editor's defaults for a new field too.
TEST_F(ProgramFile, SavesTheSmallestProgramByteForByte)
{
    test::make_test_program();
    ASSERT_EQ(save_program_file(dir.file("TEST.PGK")), 1);
    EXPECT_EQ(dir.read_bytes("TEST.PGK"), test::test_program_bytes);
    EXPECT_EQ(program.program_header.file_size, 59u);
    EXPECT_TRUE(prompts.boxes().empty());
    const Bytes& b = test::test_program_bytes;
    EXPECT_EQ(compute_checksum(b.data(), b.size(), 59, checksum_program), 0x27CD);
}

TEST_F(ProgramFile, OpensTheSmallestProgram)
{
    ASSERT_EQ(open_bytes(test::test_program_bytes), 1);
    EXPECT_TRUE(prompts.boxes().empty());
    const PROGRAM_HEADER& h = program.program_header;
    EXPECT_EQ(h.file_size, 59u);
    EXPECT_EQ(h.file_type, 'I');
    EXPECT_EQ(program_name(h), "TEST");
    EXPECT_EQ(h.bit_values, 0x20);
    EXPECT_EQ(h.record_count, 1);
    EXPECT_EQ(h.interactive_records, 1);
    ASSERT_EQ(program.fields.count(), 1);
    EXPECT_EQ(program.field_list_total, 2);
    FIELD_DEFINITION expected;
    init_field(expected);
    EXPECT_EQ(*program.fields.first(), expected);
    EXPECT_TRUE(program.lookup_string.empty());
}

TEST_F(ProgramFile, AnyChangedByteFromOffsetFiveFailsTheChecksum)
{
    for (std::size_t i = 0; i < test::test_program_bytes.size(); ++i) {
        Bytes b = test::test_program_bytes;
        b[i] ^= 0x5A;
        prompts.clear();
        if (i >= 5)
            prompts.answer(Answer::Ok);
        const int result = open_bytes(b);
        if (i < 5) {
            EXPECT_NE(result, -1) << "byte " << i;
            EXPECT_TRUE(prompts.boxes().empty()) << "byte " << i;
            continue;
        }
        EXPECT_EQ(result, -1) << "byte " << i;
        ASSERT_EQ(prompts.boxes().size(), 1u) << "byte " << i;
        EXPECT_EQ(prompts.boxes()[0].text, "Invalid Checksum in Program File!");
        EXPECT_EQ(prompts.boxes()[0].caption, "Invalid Checksum");
        EXPECT_EQ(prompts.boxes()[0].icon, Icon::Exclamation);
        EXPECT_EQ(prompts.boxes()[0].buttons, Buttons::Ok);
    }
}

TEST_F(ProgramFile, FailedChecksumKeepsTheProgramReadAndSaysSoOnce)
{
    Bytes b = test::test_program_bytes;
    b[12] = 'A'; // TEST becomes TAST
    prompts.answer(Answer::Ok);
    ASSERT_EQ(open_bytes(b), -1);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Invalid Checksum in Program File!");
    EXPECT_EQ(prompts.boxes()[0].caption, "Invalid Checksum");
    EXPECT_EQ(program_name(program.program_header), "TAST");
    EXPECT_EQ(program.fields.count(), 1);
}

TEST_F(ProgramFile, ZeroPaddingAfterTheChecksumIsIgnored)
{
    for (std::size_t pad : {1u, 2u, 70u, 128u}) {
        Bytes b = test::test_program_bytes;
        b.resize(b.size() + pad, 0);
        EXPECT_EQ(open_bytes(b), 1) << pad;
        EXPECT_EQ(program.fields.count(), 1) << pad;
        EXPECT_EQ(program_name(program.program_header), "TEST");
    }
    EXPECT_TRUE(prompts.boxes().empty());
}

// ------------------------------------------------------------ hand-over

TEST_F(ProgramFile, TrailingNonZeroByteGoesToTheLibraryMemberChooser)
{
    Bytes b = test::test_program_bytes;
    b.push_back(0);
    b.push_back(7);
    // Without a chooser plugged in the answer is "nothing usable".
    EXPECT_EQ(open_bytes(b), 0);

    std::string offered;
    hand_overs.choose_library_member = [&](void* owner, const std::string& file, char,
                                           std::optional<TempFile>&) {
        EXPECT_EQ(owner, nullptr);
        offered = file;
        return -1; // the user cancelled
    };
    hand_overs.convert_older_program = [](void*, const std::string&) {
        ADD_FAILURE() << "not an older-model file";
        return 0;
    };
    EXPECT_EQ(open_bytes(b, "LIB.LBK"), -1);
    EXPECT_EQ(offered, dir.file("LIB.LBK"));
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(ProgramFile, ChosenLibraryMemberIsReadAndItsCopyRemoved)
{
    Bytes lib = test::test_program_bytes;
    lib.insert(lib.end(), test::test_program_bytes.begin(), test::test_program_bytes.end());
    // Stands in for the chooser: the member's bytes in a temporary file of
    // the test's folder, handed over to the reader.
    Bytes member_bytes;
    std::string member;
    hand_overs.choose_library_member = [&](void*, const std::string&, char,
                                           std::optional<TempFile>& copy) {
        copy = TempFile::create(dir.path(), "member-");
        if (!copy || !write_file_atomically(copy->path(), member_bytes))
            return 0;
        member = copy->path();
        return 1;
    };
    member_bytes = test::test_program_bytes;
    EXPECT_EQ(open_bytes(lib, "TWO.LBK"), 1);
    EXPECT_EQ(program_name(program.program_header), "TEST");
    ASSERT_FALSE(member.empty());
    EXPECT_FALSE(std::filesystem::exists(member));

    // A member that is a lookup or setup file is no program: 0, and its copy
    // goes too.
    member_bytes[4] = 'R';
    member.clear();
    EXPECT_EQ(open_bytes(lib, "TWO.LBK"), 0);
    ASSERT_FALSE(member.empty());
    EXPECT_FALSE(std::filesystem::exists(member));

    // A chooser that answers 1 without a copy gives nothing usable: the
    // offered library is never read as the member, and it stays.
    hand_overs.choose_library_member = [&](void*, const std::string&, char,
                                           std::optional<TempFile>&) { return 1; };
    EXPECT_EQ(open_bytes(lib, "TWO.LBK"), 0);
    EXPECT_EQ(dir.read_bytes("TWO.LBK"), lib);
}

TEST_F(ProgramFile, UnknownKindWithWrongLengthGoesToTheOlderModelConversion)
{
    Bytes older = {0x10, 0x20, 0x30, 0x40, 'P', 1, 2, 3, 4, 5};
    EXPECT_EQ(open_bytes(older, "OLD.PRG"), 0) << "default: nothing usable";
    std::string converted;
    hand_overs.choose_library_member = [](void*, const std::string&, char,
                                          std::optional<TempFile>&) {
        ADD_FAILURE() << "not a library";
        return 0;
    };
    hand_overs.convert_older_program = [&](void*, const std::string& file) {
        converted = file;
        return 7;
    };
    EXPECT_EQ(open_bytes(older, "OLD.PRG"), 7) << "the conversion's result is passed on";
    EXPECT_EQ(converted, dir.file("OLD.PRG"));
}

TEST_F(ProgramFile, LookupFileOfCorrectLengthIsRefusedQuietly)
{
    Bytes lookup = test_data();
    lookup[4] = 'R';
    lookup = with_count_and_checksum(lookup);
    EXPECT_EQ(open_bytes(lookup, "ITEMS.LKK"), 0);
    EXPECT_TRUE(prompts.boxes().empty());
    EXPECT_TRUE(program.fields.empty());
}

TEST_F(ProgramFile, MissingFileIsReported)
{
    free_prog_memory();
    init_programming();
    prompts.answer(Answer::Ok);
    EXPECT_EQ(open_program_file(dir.file("NONE.PGK")), 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Cannot Open Program File!");
    EXPECT_EQ(prompts.boxes()[0].caption, "Open File");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Exclamation);
}

// ------------------------------------------------------------ round trip

TEST_F(ProgramFile, EveryValueAndTextSurvivesSaveAndOpen)
{
    test::make_rich_program();
    ASSERT_EQ(save_program_file(dir.file("RICH.PGK")), 1);
    const Bytes first = dir.read_bytes("RICH.PGK");
    std::vector<FIELD_DEFINITION> saved;
    for (const FIELD_DEFINITION& f : program.fields)
        saved.push_back(f);
    const PROGRAM_HEADER header = program.program_header;

    free_prog_memory();
    init_programming();
    ASSERT_EQ(open_program_file(dir.file("RICH.PGK")), 1);
    const PROGRAM_HEADER& h = program.program_header;
    EXPECT_EQ(program_name(h), "INVENTORY");
    EXPECT_EQ(h.name, header.name);
    EXPECT_EQ(h.sof_text_handle, header.sof_text_handle);
    EXPECT_EQ(h.eof_text_handle, "END/");
    EXPECT_EQ(h.sof_delay, 12);
    EXPECT_EQ(h.eof_delay, 99);
    EXPECT_EQ(h.bit_values, header.bit_values);
    EXPECT_EQ(h.header_count, 1);
    EXPECT_EQ(h.stored_headers, 1);
    EXPECT_EQ(h.interactive_headers, 1);
    EXPECT_EQ(h.record_count, 4);
    EXPECT_EQ(h.stored_records, 3);
    EXPECT_EQ(h.interactive_records, 2);
    ASSERT_EQ(program.fields.count(), static_cast<int>(saved.size()));
    for (int i = 1; i <= program.fields.count(); ++i)
        EXPECT_EQ(*program.fields.at(i), saved[static_cast<std::size_t>(i - 1)]) << "field " << i;
    EXPECT_EQ(program.lookup_string, "FA,ITEMS,3,1,2,1,3");

    ASSERT_EQ(save_program_file(dir.file("AGAIN.PGK")), 1);
    EXPECT_EQ(dir.read_bytes("AGAIN.PGK"), first);
}

TEST_F(ProgramFile, SaveClearsTheConversionBitAndRecountsFields)
{
    test::make_test_program();
    program.program_header.bit_values = 0xA0;
    program.program_header.record_count = 9;
    program.program_header.file_type = 0;
    ASSERT_EQ(save_program_file(dir.file("T.PGK")), 1);
    const Bytes b = dir.read_bytes("T.PGK");
    EXPECT_EQ(b, test::test_program_bytes);
    EXPECT_EQ(program.program_header.bit_values, 0x20);
}

TEST_F(ProgramFile, BytesAfterTheNameTerminatorAreKept)
{
    Bytes data = test_data();
    data[16] = 'Z'; // after TEST\0
    ASSERT_EQ(open_bytes(with_count_and_checksum(data)), 1);
    EXPECT_EQ(program_name(program.program_header), "TEST");
    ASSERT_EQ(save_program_file(dir.file("OUT.PGK")), 1);
    EXPECT_EQ(dir.read_bytes("OUT.PGK"), with_count_and_checksum(data));
}

TEST_F(ProgramFile, LookupStringIsTheFirstLookupDefinitionCutTo254)
{
    test::make_test_program();
    test::add_default_field().lookup_filename_handle.clear();
    const std::string first = "L" + std::string(254, 'x'); // 255 bytes
    test::add_default_field().lookup_filename_handle = first;
    test::add_default_field().lookup_filename_handle = "SECOND";
    ASSERT_EQ(save_program_file(dir.file("L.PGK")), 1);
    program.lookup_string = "stale";
    free_prog_memory();
    init_programming();
    ASSERT_EQ(open_program_file(dir.file("L.PGK")), 1);
    EXPECT_EQ(program.lookup_string, first.substr(0, 254));
}

TEST_F(ProgramFile, WriterCutsTextsToWhatTheReaderTakes)
{
    test::make_test_program();
    program.fields.first()->transmit_condition_handle = std::string(300, 'T');
    program.program_header.sof_text_handle = std::string("AB\0CD", 5);
    ASSERT_EQ(save_program_file(dir.file("CUT.PGK")), 1);
    // Opened without emptying the model first: the reader replaces it.
    ASSERT_EQ(open_program_file(dir.file("CUT.PGK")), 1);
    EXPECT_EQ(program.fields.count(), 1);
    EXPECT_EQ(program.fields.first()->transmit_condition_handle, std::string(255, 'T'));
    EXPECT_EQ(program.program_header.sof_text_handle, "AB");
}

// ------------------------------------------------------------ save failures

TEST_F(ProgramFile, FailedWriteIsReportedAndLeavesNoFile)
{
    test::make_test_program();
    dir.write("plain", std::string("a regular file"));
    // The folder of the target is a regular file: nothing can be created.
    prompts.answer(Answer::Ok);
    EXPECT_EQ(save_program_file(dir.file("plain/TEST.PGK")), 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Cannot Save Program File.\nFile Creation Error!");
    EXPECT_EQ(prompts.boxes()[0].caption, "Save File");
    EXPECT_EQ(prompts.boxes()[0].icon, Icon::Exclamation);
    EXPECT_EQ(dir.read("plain"), "a regular file");

    prompts.clear();
    prompts.answer(Answer::Ok);
    EXPECT_EQ(save_program_file(dir.file("no/such/folder/TEST.PGK")), 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Cannot Save Program File.\nFile Creation Error!");
}

TEST_F(ProgramFile, FailedReplaceLeavesWhatWasThere)
{
    test::make_test_program();
    // The name is taken by a folder with something in it: the rename over
    // it fails after the temporary file was written, and nothing is lost.
    ASSERT_EQ(::mkdir(dir.file("BUSY.PGK").c_str(), 0755), 0);
    dir.write("BUSY.PGK/keep", std::string("data"));
    prompts.answer(Answer::Ok);
    EXPECT_EQ(save_program_file(dir.file("BUSY.PGK")), 0);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Cannot Save Program File.\nFile Creation Error!");
    EXPECT_EQ(dir.read("BUSY.PGK/keep"), "data");
    // No temporary file is left behind either.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename(), "BUSY.PGK");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ProgramFile, RefusedSaveLeavesTheOldFileUntouched)
{
    dir.write("OLD.PGK", test::test_program_bytes);
    test::reset_program(); // no fields: refusal 1
    prompts.answer(Answer::Ok);
    EXPECT_EQ(save_program_file(dir.file("OLD.PGK")), 0);
    EXPECT_EQ(dir.read_bytes("OLD.PGK"), test::test_program_bytes);
    // A refusal never creates a file.
    prompts.answer(Answer::Ok);
    EXPECT_EQ(save_program_file(dir.file("NEW.PGK")), 0);
    EXPECT_FALSE(dir.exists("NEW.PGK"));
    ASSERT_EQ(prompts.boxes().size(), 2u);
    for (const test::ShownBox& box : prompts.boxes()) {
        EXPECT_EQ(box.text, "Cannot Save Program File.\nNo User Input Fields Defined!");
        EXPECT_EQ(box.caption, "Save File");
    }
}

TEST_F(ProgramFile, SaveReplacesAnExistingFile)
{
    dir.write("T.PGK", Bytes(500, 0xEE));
    test::make_test_program();
    ASSERT_EQ(save_program_file(dir.file("T.PGK")), 1);
    EXPECT_EQ(dir.read_bytes("T.PGK"), test::test_program_bytes);
}

// ------------------------------------------------------------ bad input

TEST_F(ProgramFile, ReadStringStopsAtTheEndAndAtItsCapacity)
{
    const Bytes b = {'A', 'B', 0, 'C', 'D', 'E'};
    PROGRAM_FILE_CURSOR cur{b.data(), b.size(), 0};
    std::string text = "old";
    ASSERT_TRUE(read_string(cur, text));
    EXPECT_EQ(text, "AB");
    EXPECT_EQ(cur.pos, 3u);
    text = "old";
    EXPECT_FALSE(read_string(cur, text)) << "runs to the end";
    EXPECT_EQ(cur.pos, 3u);
    EXPECT_EQ(text, "old");

    PROGRAM_FILE_CURSOR short_end{b.data(), 2, 0};
    EXPECT_FALSE(read_string(short_end, text)) << "the terminator lies past the cursor's end";

    PROGRAM_FILE_CURSOR capped{b.data(), b.size(), 0};
    EXPECT_FALSE(read_string(capped, text, 1));
    EXPECT_TRUE(read_string(capped, text, 2));
    EXPECT_EQ(text, "AB");

    PROGRAM_FILE_CURSOR empty{b.data(), 0, 0};
    EXPECT_FALSE(read_string(empty, text));
}

// A TEST image whose first field's prompt is `prompt` (no terminator added
// when terminated is false), checksum made to hold.
Bytes test_with_prompt(const std::string& prompt, bool terminated = true)
{
    const Bytes& golden = test::test_program_bytes;
    const std::size_t prompt_at = 23 + 2 + 20;
    const std::size_t data_end = golden.size() - 2;
    Bytes out;
    for (std::size_t i = 0; i < prompt_at; ++i)
        out.push_back(golden[i]);
    for (char c : prompt)
        out.push_back(static_cast<std::uint8_t>(c));
    for (std::size_t i = prompt_at; terminated && i < data_end; ++i)
        out.push_back(golden[i]);
    return out;
}

TEST_F(ProgramFile, MalformedFilesWithAHoldingChecksumAreInvalid)
{
    struct Case {
        const char* what;
        Bytes data; // before the byte count and checksum are put in
        int result;
        int fields; // fields left in the model
    };
    Bytes many = test_data();
    many[5] = 200; // 200 headers + 51 records named, only one there
    many[8] = 51;
    Bytes too_many_complete = test_data();
    too_many_complete[8] = 251;
    {
        // 251 complete records: the first 250 fit, the file still is not
        // a program this system can hold.
        const Bytes data = test_data();
        const Bytes record(data.begin() + 25, data.end());
        for (int i = 1; i < 251; ++i)
            too_many_complete.insert(too_many_complete.end(), record.begin(), record.end());
    }
    Bytes short_header = test_data();
    short_header.resize(22);
    Bytes no_eof_text = test_data();
    no_eof_text.resize(24);
    Bytes cut_record = test_data();
    cut_record.resize(25 + 19);

    const Case cases[] = {
        {"prompt of 255 bytes", test_with_prompt(std::string(255, 'P')), 1, 1},
        {"prompt of 256 bytes", test_with_prompt(std::string(256, 'P')), 0, 0},
        {"prompt of 5000 bytes", test_with_prompt(std::string(5000, 'P')), 0, 0},
        {"prompt running to the end", test_with_prompt("PPPP", false), 0, 0},
        {"counts name more records than there are", many, 0, 0},
        {"251 records", too_many_complete, 0, 0},
        {"header cut at 22 bytes", short_header, 0, 0},
        {"end text missing", no_eof_text, 0, 0},
        {"record cut short", cut_record, 0, 0},
    };
    for (const Case& c : cases) {
        prompts.clear();
        EXPECT_EQ(open_bytes(with_count_and_checksum(c.data)), c.result) << c.what;
        EXPECT_EQ(program.fields.count(), c.fields) << c.what;
        EXPECT_EQ(program.field_list_total, c.fields + 1) << c.what;
        EXPECT_TRUE(prompts.boxes().empty()) << c.what;
    }
}

TEST_F(ProgramFile, MalformedFilesWithABrokenChecksumKeepWhatWasRead)
{
    Bytes b = test::test_program_bytes;
    b[8] = 3; // three records named, one there: the checksum breaks too
    prompts.answer(Answer::Ok);
    EXPECT_EQ(open_bytes(b), -1);
    EXPECT_EQ(program.fields.count(), 1);
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "Invalid Checksum in Program File!");
}

TEST_F(ProgramFile, TinyFilesAndImpossibleSizes)
{
    // 0 to 22 bytes of anything: never a program, never a crash.
    for (std::size_t n = 0; n <= 22; ++n) {
        Bytes b(test::test_program_bytes.begin(), test::test_program_bytes.begin() + n);
        EXPECT_EQ(open_bytes(b), 0) << n << " bytes of TEST";
        Bytes count_matches = b;
        if (n >= 5) {
            count_matches[3] = static_cast<std::uint8_t>(n - 2);
            EXPECT_EQ(open_bytes(count_matches), 0) << n << " bytes, count matching";
        }
    }
    // A stated size far beyond the file, and one of four gigabytes.
    Bytes big = test::test_program_bytes;
    big[0] = 0x7F;
    EXPECT_EQ(open_bytes(big), 0);
    big[0] = big[1] = big[2] = big[3] = 0xFF;
    EXPECT_EQ(open_bytes(big), 0);
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(ProgramFile, EveryTruncatedPrefixGetsAnAnswer)
{
    test::make_rich_program();
    ASSERT_EQ(save_program_file(dir.file("RICH.PGK")), 1);
    const Bytes rich = dir.read_bytes("RICH.PGK");
    Bytes padded = test::test_program_bytes;
    padded.resize(128, 0);
    const std::vector<const Bytes*> fixtures = {&test::test_program_bytes, &rich, &padded};
    for (const Bytes* fixture : fixtures) {
        for (std::size_t n = 0; n < fixture->size(); ++n) {
            prompts.clear();
            const Bytes prefix(fixture->begin(), fixture->begin() + static_cast<long>(n));
            const int result = open_bytes(prefix);
            // A cut program file is no program; a cut padded one may still
            // hold the whole program and its checksum.
            if (fixture == &padded && n >= test::test_program_bytes.size())
                EXPECT_EQ(result, 1) << n;
            else
                EXPECT_EQ(result, 0) << n;
            EXPECT_TRUE(prompts.boxes().empty()) << n;
        }
    }
}

} // namespace
} // namespace kovra
