// The lookup system file and the Kovra ASCII form: golden bytes, the
// checksum checks, padding and libraries, lines and their ends, the save
// choice, cutting what a form cannot hold, and every truncated prefix.

#include "common/checksum.h"
#include "common/hand_over.h"
#include "platform/temp_file.h"
#include "records/edit_file.h"
#include "records/kovra_ascii_file.h"
#include "records/lookup_sys_file.h"
#include "records/record_lines.h"
#include "records_test_support.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace kovra::test {
namespace {

const std::vector<std::uint8_t> parts_file = {
    0x00, 0x00, 0x00, 0x2D, 0x52, 0x50, 0x41, 0x52, 0x54, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x03, 0x83, 0xAE, 0xFF, 0x28, 0x03, 0x61, 0x62, 0x63, 0xFF, 0x66,
    0x0B, 0x68, 0x65, 0x6C, 0x6C, 0x6F, 0x20, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0xFF, 0xFF, 0x00};

const std::vector<std::string> parts_records = {"abc", "hello world", ""};

class LookupFileTest : public RecordsTest {
protected:
    TempDir dir;
    ScriptedPrompts prompts;

    // Opens a file in the given editor, from an emptied store.
    int open(const std::string& name, int type = lookup_file_type)
    {
        free_memchunks();
        return read_edit_file(dir.file(name), type);
    }
};

TEST(LookupRecordChecksum, IsTheSumFrom255WithTheLength)
{
    EXPECT_EQ(lookup_record_checksum("abc"), 40);
    EXPECT_EQ(lookup_record_checksum(""), 255);
    const std::string eighty(80, 'q');
    EXPECT_EQ(lookup_record_checksum(eighty), (255 + 80 + 80 * 'q') % 256);
}

TEST_F(LookupFileTest, PartsIsWrittenByteForByte)
{
    fill(parts_records);
    record_file.sys_file_name = "PARTS";
    ASSERT_EQ(write_edit_file(dir.file("PARTS.LKK"), lookup_file_type), 1);
    EXPECT_EQ(dir.read_bytes("PARTS.LKK"), parts_file);
}

TEST_F(LookupFileTest, PartsReadsBackWithItsProgressWindows)
{
    dir.write("PARTS.LKK", parts_file);
    EXPECT_EQ(open("PARTS.LKK"), 3);
    EXPECT_EQ(store_texts(), parts_records);
    EXPECT_EQ(record_file.sys_file_name, "PARTS");
    std::vector<std::string> opened;
    for (const ProgressEvent& e : prompts.progress())
        if (e.kind == ProgressEvent::Open)
            opened.push_back(e.caption + "/" + e.label + "/" + std::to_string(e.value));
    EXPECT_EQ(opened, (std::vector<std::string>{"Translation Progress/Translation/45",
                                                "Open File Checksum/Verifying Checksum/45"}));
}

TEST_F(LookupFileTest, EmptyListIsTheHeaderAloneAndReadsAsNoRecords)
{
    record_file.sys_file_name = "EMPTY";
    ASSERT_EQ(write_edit_file(dir.file("E.LKK"), lookup_file_type), 1);
    const std::vector<std::uint8_t> bytes = dir.read_bytes("E.LKK");
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes[3], 22);
    EXPECT_EQ(bytes[19], 0);
    EXPECT_EQ(open("E.LKK"), 0);
}

TEST_F(LookupFileTest, EightyCharacterRecordLayout)
{
    const std::string text(80, 'k');
    fill({text});
    ASSERT_EQ(save_lookup_sys_file(dir.file("K.LKK"), nullptr), 1);
    const std::vector<std::uint8_t> image = dir.read_bytes("K.LKK");
    ASSERT_EQ(image.size(), 22u + 3 + 80);
    EXPECT_EQ(image[3], 22 + 3 + 80);
    EXPECT_EQ(image[19], 1);
    EXPECT_EQ(image[22], 0xFF);
    EXPECT_EQ(image[23], lookup_record_checksum(text));
    EXPECT_EQ(image[24], 80);
    EXPECT_EQ(std::string(image.begin() + 25, image.end()), text);
}

TEST_F(LookupFileTest, AnyChangedCoveredByteFailsTheChecksum)
{
    // The name, the reserved field, a record checksum, a record's text.
    for (std::size_t at : {6u, 14u, 23u, 26u, 33u}) {
        std::vector<std::uint8_t> bad = parts_file;
        bad[at] ^= 0x01;
        dir.write("BAD.LKK", bad);
        prompts.answer(Answer::Ok);
        EXPECT_EQ(open("BAD.LKK"), -1) << "byte " << at;
        ASSERT_FALSE(prompts.boxes().empty());
        EXPECT_EQ(prompts.boxes().back().text, "Invalid Checksum in Lookup File!");
        EXPECT_EQ(prompts.boxes().back().caption, "Invalid Checksum");
    }
}

TEST_F(LookupFileTest, ZeroPaddingAfterTheStatedSizeIsIgnored)
{
    std::vector<std::uint8_t> padded = parts_file;
    padded.resize(parts_file.size() + 128, 0);
    dir.write("P.LKK", padded);
    EXPECT_EQ(open("P.LKK"), 3);
    EXPECT_EQ(store_texts(), parts_records);
}

std::string last_library;
std::string last_member;
int library_answer = 0;
int choose_member(const std::string& library, std::optional<TempFile>& member)
{
    last_library = library;
    if (library_answer != 1)
        return library_answer;
    // The first member, copied beside the library as the chooser would.
    const auto bytes = read_whole_file(library);
    auto copy = TempFile::create(std::filesystem::path(library).parent_path().string(), "member-");
    if (!bytes || !copy)
        return 0;
    const std::uint32_t size = (std::uint32_t{(*bytes)[2]} << 8) | (*bytes)[3];
    write_file_atomically(copy->path(),
                          std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + size));
    last_member = copy->path();
    member = std::move(copy);
    return 1;
}

TEST_F(LookupFileTest, FilesBackToBackGoToTheLibraryChooser)
{
    std::vector<std::uint8_t> library = parts_file;
    library.insert(library.end(), parts_file.begin(), parts_file.end());
    dir.write("TWO.LBK", library);
    hand_overs.choose_library_member = [](void*, const std::string& library, char kind,
                                          std::optional<TempFile>& member) {
        EXPECT_EQ(kind, 'R');
        return choose_member(library, member);
    };

    library_answer = 0; // not plugged in yet
    EXPECT_EQ(open("TWO.LBK"), 0);
    EXPECT_EQ(last_library, dir.file("TWO.LBK"));
    library_answer = -1; // cancelled
    EXPECT_EQ(open("TWO.LBK"), -1);
    library_answer = 1;
    EXPECT_EQ(open("TWO.LBK"), 3);
    EXPECT_EQ(store_texts(), parts_records);
    ASSERT_FALSE(last_member.empty());
    EXPECT_FALSE(std::filesystem::exists(last_member)) << "the member's copy is removed";
    EXPECT_TRUE(dir.exists("TWO.LBK"));
    // A chooser that answers 1 without a copy gives nothing usable; the
    // library itself is never read as the member, nor removed.
    hand_overs.choose_library_member = [](void*, const std::string&, char,
                                          std::optional<TempFile>&) { return 1; };
    EXPECT_EQ(open("TWO.LBK"), 0);
    EXPECT_TRUE(dir.exists("TWO.LBK"));
}

// A stated size past the file's end: a cut-short single file, never a
// library (a library's first member ends inside it), so no member is
// offered; the lookup reader refuses it with its own message.
TEST_F(LookupFileTest, AStatedSizePastTheEndIsNoLibrary)
{
    static int offered = 0;
    offered = 0;
    hand_overs.choose_library_member = [](void*, const std::string&, char,
                                          std::optional<TempFile>&) {
        ++offered;
        return -1;
    };
    for (const std::uint32_t past : {1u, 100u, 0x10000u}) {
        SCOPED_TRACE(past);
        std::vector<std::uint8_t> cut = parts_file;
        const std::uint32_t stated = static_cast<std::uint32_t>(cut.size()) + past;
        for (int i = 0; i < 4; ++i)
            cut[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(stated >> (24 - 8 * i));
        dir.write("CUT.LKK", cut);
        prompts.clear();
        prompts.answer(Answer::Ok);
        EXPECT_LE(open("CUT.LKK"), 0) << "refused by the lookup reader";
        EXPECT_EQ(offered, 0);
        EXPECT_EQ(prompts.boxes().size(), 1u) << "the reader says why";
    }
    // The same file at its own size is a sound lookup file, and with a
    // second file behind it a library.
    dir.write("CUT.LKK", parts_file);
    EXPECT_EQ(open("CUT.LKK"), 3);
    std::vector<std::uint8_t> library = parts_file;
    library.insert(library.end(), parts_file.begin(), parts_file.end());
    dir.write("TWO.LBK", library);
    EXPECT_EQ(open("TWO.LBK"), -1);
    EXPECT_EQ(offered, 1);
}

std::string luvan_path;
int luvan_reader(const std::string& path)
{
    luvan_path = path;
    return add_record_entry("luvan") ? 1 : -1;
}

TEST_F(LookupFileTest, RecognitionRulesInOrder)
{
    hand_overs.convert_older_lookup = &luvan_reader;
    // Offset 2 is '{': the older model's lookup file, in the lookup editor.
    dir.write("OLD.LKP", std::string("\x01\x02{xyz", 6));
    EXPECT_EQ(open("OLD.LKP"), 1);
    EXPECT_EQ(luvan_path, dir.file("OLD.LKP"));
    // The same bytes in the data editor are text.
    EXPECT_EQ(open("OLD.LKP", data_file_type), 1);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{std::string("{xyz")}));
    // A lookup system file in the data editor is text too.
    dir.write("PARTS.LKK", parts_file);
    EXPECT_GT(open("PARTS.LKK", data_file_type), 0);
    // "L" opens the Kovra ASCII form only in the lookup editor, "D" only in
    // the data editor.
    dir.write("L.TXT", "l\r\nNAME\r\n\r\nrecord\r\n");
    EXPECT_EQ(open("L.TXT"), 1);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"record"}));
    EXPECT_EQ(open("L.TXT", data_file_type), 3); // text: l, NAME, record
    dir.write("D.DAT", "d\r\nNAME\r\nPROG\r\nrecord\r\n");
    EXPECT_EQ(open("D.DAT", data_file_type), 1);
    EXPECT_EQ(record_file.data_program_name, "PROG");
}

TEST_F(LookupFileTest, LookupFileOf50MegabytesIsNotTakenForDbase)
{
    // 22 + 199,000 * 253 bytes: the size's top byte is 3, a dBase version.
    const std::string text(250, 'm');
    for (int i = 0; i < 199000; ++i)
        ASSERT_TRUE(add_record_entry(text));
    record_file.sys_file_name = "HUGE";
    ASSERT_EQ(write_edit_file(dir.file("HUGE.LKK"), lookup_file_type), 1);
    const std::vector<std::uint8_t> bytes = dir.read_bytes("HUGE.LKK");
    ASSERT_EQ(bytes[0], 3);
    EXPECT_EQ(open("HUGE.LKK"), 199000);
    EXPECT_EQ(record_file.sys_file_name, "HUGE");
}

// More records than one chunk holds, in each form, read with no memory
// for a second chunk: the readers report it and answer -1.
TEST_F(LookupFileTest, OutOfMemoryWhileReadingIsReported)
{
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(add_record_entry("record " + std::to_string(i)));
    record_file.sys_file_name = "MANY";
    ASSERT_EQ(write_edit_file(dir.file("MANY.LKK"), lookup_file_type), 1);
    ASSERT_EQ(write_edit_file(dir.file("MANY.DAT"), data_file_type), 1);
    for (const auto& [name, type] :
         {std::pair{"MANY.LKK", lookup_file_type}, std::pair{"MANY.DAT", data_file_type}}) {
        free_memchunks();
        record_store.allocations_left = 0;
        prompts.answer(Answer::Ok);
        EXPECT_EQ(read_edit_file(dir.file(name), type), -1) << name;
        ASSERT_FALSE(prompts.boxes().empty());
        EXPECT_EQ(prompts.boxes().back().text, "System out of memory!");
        EXPECT_EQ(prompts.boxes().back().caption, "Memory Allocation");
        EXPECT_FALSE(prompts.progress_is_open());
        EXPECT_TRUE(store_is_sound());
        record_store.allocations_left = -1;
    }
}

TEST_F(LookupFileTest, CannotOpen)
{
    prompts.answer(Answer::Ok);
    EXPECT_EQ(open("missing.lkk"), 0);
    EXPECT_EQ(prompts.boxes().at(0).text, "Cannot Open File!");
    EXPECT_EQ(prompts.boxes().at(0).caption, "Open File");
}

TEST_F(LookupFileTest, EveryPrefixOfTheFixtureGivesAnAnswer)
{
    for (std::size_t n = 0; n < parts_file.size(); ++n) {
        dir.write("CUT.LKK", std::vector<std::uint8_t>(parts_file.begin(), parts_file.begin() + n));
        prompts.clear();
        // Short prefixes are not system files at all and go to the text
        // import, which reports an empty file while they hold nothing but
        // zero bytes (removed as the import removes every control byte).
        if (n < 4)
            prompts.answer(Answer::Ok);
        const int r = open("CUT.LKK");
        if (n >= 5) {
            EXPECT_LE(r, 0) << n << " bytes";
        }
        EXPECT_LE(record_entry_count(), 3u);
        EXPECT_TRUE(store_is_sound());
    }
}

TEST_F(LookupFileTest, EveryPrefixOfTheTextFormGivesAnAnswer)
{
    const std::string data = "D\r\nCOUNTS\r\nSTOCK\r\n1234\r\n\r\nABC DEF\r\n";
    AnyPrompts any;
    for (std::size_t n = 0; n <= data.size(); ++n) {
        dir.write("CUT.DAT", data.substr(0, n));
        const int r = open("CUT.DAT", data_file_type);
        EXPECT_GE(r, -1) << n;
        EXPECT_LE(record_entry_count(), 3u) << n;
        EXPECT_EQ(any.open, 0) << n;
        // Once the header lines are whole, every line read is a record.
        if (n >= 18) {
            EXPECT_EQ(r, static_cast<int>(record_entry_count())) << n;
        }
    }
}

TEST_F(LookupFileTest, LongRecordLengthBytesAreReadWhole)
{
    // A length byte of 255 from another producer: the record is kept whole.
    const std::string text(255, 'w');
    fill({text});
    record_file.sys_file_name = "WIDE";
    ASSERT_EQ(save_lookup_sys_file(dir.file("WIDE.LKK"), nullptr), 1);
    std::vector<std::uint8_t> image = dir.read_bytes("WIDE.LKK"); // the writer cuts to 250...
    EXPECT_EQ(image[24], 250);
    // ...so build the 255-byte record by hand.
    image.resize(22);
    image.push_back(0xFF);
    image.push_back(lookup_record_checksum(text));
    image.push_back(255);
    image.insert(image.end(), text.begin(), text.end());
    image[3] = static_cast<std::uint8_t>(image.size());
    image[2] = static_cast<std::uint8_t>(image.size() >> 8);
    image[19] = 1;
    ASSERT_TRUE(append_checksum(image, checksum_header_slot));
    dir.write("WIDE.LKK", image);
    EXPECT_EQ(open("WIDE.LKK"), 1);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{text}));
}

TEST_F(LookupFileTest, SavingLongRecordsAsksBeforeCutting)
{
    dir.write("OLD.LKK", parts_file);
    fill({"short", std::string(300, 'x')});
    prompts.answer(Answer::No);
    EXPECT_EQ(write_edit_file(dir.file("OLD.LKK"), lookup_file_type), 0);
    EXPECT_EQ(prompts.boxes().at(0).caption, "Save File");
    EXPECT_EQ(prompts.boxes().at(0).buttons, Buttons::YesNo);
    EXPECT_EQ(prompts.boxes().at(0).text.rfind("1 record(s) longer than 250", 0), 0u);
    EXPECT_EQ(dir.read_bytes("OLD.LKK"), parts_file) << "nothing written";
    prompts.answer(Answer::Yes);
    EXPECT_EQ(write_edit_file(dir.file("OLD.LKK"), lookup_file_type), 1);
    EXPECT_EQ(open("OLD.LKK"), 2);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"short", std::string(250, 'x')}));
}

LookupSaveForm cancel_form()
{
    return LookupSaveForm::cancelled;
}
LookupSaveForm ascii_form()
{
    return LookupSaveForm::ascii_file;
}

TEST_F(LookupFileTest, CancelledSaveChoiceLeavesTheFile)
{
    dir.write("PARTS.LKK", parts_file);
    fill({"new"});
    record_file_hooks.choose_lookup_save_form = &cancel_form;
    EXPECT_EQ(write_edit_file(dir.file("PARTS.LKK"), lookup_file_type), 0);
    EXPECT_EQ(dir.read_bytes("PARTS.LKK"), parts_file);
    EXPECT_TRUE(prompts.boxes().empty());
}

TEST_F(LookupFileTest, FileThatCannotBeCreated)
{
    fill({"a"});
    prompts.answer(Answer::Ok);
    EXPECT_EQ(write_edit_file(dir.file("no/such/folder/X.DAT"), data_file_type), 0);
    EXPECT_EQ(prompts.boxes().at(0).text, "Cannot Save File.\nFile Creation Error!");
    EXPECT_EQ(prompts.boxes().at(0).caption, "Save File");
}

TEST_F(LookupFileTest, DataFileGoldenAndRoundTrip)
{
    fill({"1234", "", "ABC DEF"});
    record_file.sys_file_name = "COUNTS";
    record_file.data_program_name = "STOCK";
    ASSERT_EQ(write_edit_file(dir.file("COUNTS.DAT"), data_file_type), 1);
    EXPECT_EQ(dir.read("COUNTS.DAT"), "D\r\nCOUNTS\r\nSTOCK\r\n1234\r\n\r\nABC DEF\r\n");
    reset_record_file_state();
    EXPECT_EQ(open("COUNTS.DAT", data_file_type), 3);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"1234", "", "ABC DEF"}));
    EXPECT_EQ(record_file.sys_file_name, "COUNTS");
    EXPECT_EQ(record_file.data_program_name, "STOCK");
}

TEST_F(LookupFileTest, NamesWithLineBreaksKeepTheHeaderThreeLines)
{
    fill({"x"});
    record_file.sys_file_name = "AB\rCD";
    record_file.data_program_name = "P\nQ";
    ASSERT_EQ(write_edit_file(dir.file("N.DAT"), data_file_type), 1);
    EXPECT_EQ(dir.read("N.DAT"), "D\r\nAB\r\nP\r\nx\r\n");
}

TEST_F(LookupFileTest, LookupAsciiFormNamesTheFileCutToEight)
{
    fill({"red", "green"});
    record_file_hooks.choose_lookup_save_form = &ascii_form;
    ASSERT_EQ(write_edit_file(dir.file("colours-long.lkk"), lookup_file_type), 1);
    EXPECT_EQ(dir.read("colours-long.lkk"), "L\r\ncolours-\r\n\r\nred\r\ngreen\r\n");
    // A name cut to eight reads again.
    EXPECT_EQ(open("colours-long.lkk"), 2);
    EXPECT_EQ(record_file.sys_file_name, "colours-");
    EXPECT_EQ(record_file.data_program_name, "");
}

TEST_F(LookupFileTest, FormGivenByTheCaller)
{
    fill(parts_records);
    record_file.sys_file_name = "PARTS";
    // The hook would cancel; the caller's form is used instead.
    record_file_hooks.choose_lookup_save_form = &cancel_form;
    ASSERT_EQ(write_edit_file(dir.file("PARTS.LKK"), lookup_file_type, LookupSaveForm::system_file),
              1);
    EXPECT_EQ(dir.read_bytes("PARTS.LKK"), parts_file);
    ASSERT_EQ(write_edit_file(dir.file("PARTS.TXT"), lookup_file_type, LookupSaveForm::ascii_file),
              1);
    EXPECT_EQ(dir.read("PARTS.TXT"), "L\r\nPARTS\r\n\r\nabc\r\nhello world\r\n\r\n");
}

TEST_F(LookupFileTest, KovraAsciiHeaderLinesOfNineAreRefused)
{
    dir.write("A.DAT", "D\r\nNINECHARS\r\nPROG\r\nx\r\n");
    EXPECT_EQ(open("A.DAT", data_file_type), 0);
    dir.write("B.DAT", "D\r\nNAME\r\nNINECHARS\r\nx\r\n");
    EXPECT_EQ(open("B.DAT", data_file_type), 0);
    dir.write("C.DAT", "D\r\nNAME\r\n");
    EXPECT_EQ(open("C.DAT", data_file_type), 0);
    dir.write("E.DAT", "D\r\nNAME\r\nPROG\r\n");
    EXPECT_EQ(open("E.DAT", data_file_type), 0) << "no records";
}

TEST_F(LookupFileTest, LineEndsOfEveryKindReadTheSameRecords)
{
    const std::vector<std::string> want = {"one", "two", "three"};
    for (const char* body : {"one\r\ntwo\r\nthree\r\n", "one\ntwo\nthree\n", "one\rtwo\rthree\r",
                             "one\r\ntwo\r\nthree", "one\r\ntwo\r\nthree\x1A"}) {
        dir.write("E.DAT", std::string("D\r\nN\r\nP\r\n") + body);
        EXPECT_EQ(open("E.DAT", data_file_type), 3) << body;
        EXPECT_EQ(store_texts(), want) << body;
    }
}

TEST_F(LookupFileTest, LineEndPairSplitByTheInputBuffersEdgeIsOneEnd)
{
    // The CR at offset 65,535, the last of the first 64 KiB read; its LF
    // comes with the next read.
    std::string file = "D\r\nN\r\nP\r\n";
    for (int i = 0; i < 655; ++i)
        file += std::string(98, 'y') + "\r\n";
    file += std::string(26, 'z');
    ASSERT_EQ(file.size(), 65535u);
    file += "\r\nlast\r\n";
    dir.write("EDGE.DAT", file);
    EXPECT_EQ(open("EDGE.DAT", data_file_type), 657);
    const std::vector<std::string> got = store_texts();
    ASSERT_EQ(got.size(), 657u);
    EXPECT_EQ(got[655], std::string(26, 'z'));
    EXPECT_EQ(got[656], "last");
}

TEST_F(LookupFileTest, AnEndMarkAloneOnTheLastLineIsNoRecord)
{
    dir.write("Z.DAT", "D\r\nN\r\nP\r\none\r\n\x1A");
    EXPECT_EQ(open("Z.DAT", data_file_type), 1);
    EXPECT_EQ(store_texts(), (std::vector<std::string>{"one"}));
}

TEST_F(LookupFileTest, OverlongLinesAreCutWithOneMessage)
{
    dir.write("L.DAT", "D\r\nN\r\nP\r\n" + std::string(300, 'a') + "\r\nnext\r\n" +
                           std::string(251, 'b') + "\r\n");
    prompts.answer(Answer::Ok);
    EXPECT_EQ(open("L.DAT", data_file_type), 3);
    EXPECT_EQ(store_texts(),
              (std::vector<std::string>{std::string(250, 'a'), "next", std::string(250, 'b')}));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text,
              "2 line(s) longer than 250 characters were cut to 250 characters.");
}

TEST_F(LookupFileTest, RecordsWithLineBreaksAskBeforeTheAsciiForm)
{
    fill({"a\rb", "fine"});
    record_file.data_program_name = "P";
    prompts.answer(Answer::Yes);
    ASSERT_EQ(write_edit_file(dir.file("X.DAT"), data_file_type), 1);
    EXPECT_EQ(dir.read("X.DAT"), "D\r\n\r\nP\r\na\r\nfine\r\n");
}

TEST_F(LookupFileTest, EveryByteSurvivesBothForms)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != 10 && b != 13)
            all.push_back(static_cast<char>(b));
    const std::vector<std::string> records = {all.substr(0, 127), all.substr(127), "\xFE\xFF"};
    fill(records);
    ASSERT_EQ(write_edit_file(dir.file("ALL.LKK"), lookup_file_type), 1);
    EXPECT_EQ(open("ALL.LKK"), 3);
    EXPECT_EQ(store_texts(), records);
    ASSERT_EQ(write_edit_file(dir.file("ALL.DAT"), data_file_type), 1);
    EXPECT_EQ(open("ALL.DAT", data_file_type), 3);
    EXPECT_EQ(store_texts(), records);
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class ReadLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTest, SplitsAsTheLineEndsSay)
{
    TempDir dir;
    dir.write("f", GetParam().bytes);
    RecordInput in;
    ASSERT_TRUE(in.open(dir.file("f")));
    std::vector<std::string> got;
    char buffer[8];
    std::size_t length = 0;
    while (read_line(in, buffer, sizeof buffer, &length) == 1)
        got.emplace_back(buffer, length);
    EXPECT_EQ(got, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadLineTest,
    ::testing::Values(LineCase{"empty", "", {}}, LineCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
                      LineCase{"lfcr", "a\n\rb", {"a", "b"}},
                      LineCase{"crcr_is_one_end", "a\r\rb", {"a", "b"}},
                      LineCase{"lflf_is_one_end", "a\n\nb", {"a", "b"}},
                      LineCase{"three_ends", "a\r\n\r\nb", {"a", "", "b"}},
                      LineCase{"no_last_end", "a\nbc", {"a", "bc"}},
                      LineCase{"mark_in_last_line",
                               "a\nb\x1A"
                               "c",
                               {"a", "b"}},
                      LineCase{"mark_kept_before_an_end",
                               "a\x1A"
                               "b\r\n",
                               {"a\x1A"
                                "b"}},
                      LineCase{"long_line_cut", "abcdefghij\r\nk", {"abcdefg", "k"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteLine, AddsCrLf)
{
    std::string out;
    EXPECT_EQ(write_line(out, "abc"), 1);
    EXPECT_EQ(write_line(out, ""), 1);
    EXPECT_EQ(out, "abc\r\n\r\n");
}

} // namespace
} // namespace kovra::test
