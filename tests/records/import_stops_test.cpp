// Imports that cannot read to the end: a read of the file that fails
// part-way is an error, never the end of the file, and an import that would
// pass what its result or a lookup file's header holds stops there with a
// message, keeping the records before. Both whether the file is read line
// by line or in parts on several cores.

#include "dbase_builder.h"
#include "import_parts_support.h"
#include "records/lookup_sys_file.h"
#include "records/record_input.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kovra::test {
namespace {

// Reads of the file fail from bad_from on, as at a bad sector: with an
// error, or (cut) finding no more bytes, as when the file was cut short
// after it was opened. A read that starts before bad_from gets the bytes up
// to it.
struct FailingReads {
    static inline std::uint64_t bad_from = 0;
    static inline bool cut = false;
    static ssize_t read(int fd, void* buffer, std::size_t size, off_t offset)
    {
        const auto at = static_cast<std::uint64_t>(offset);
        if (at >= bad_from) {
            if (cut)
                return 0;
            errno = EIO;
            return -1;
        }
        const std::uint64_t room = bad_from - at;
        return ::pread(fd, buffer, size < room ? size : static_cast<std::size_t>(room), offset);
    }
    FailingReads(std::uint64_t from, bool cut_short)
    {
        bad_from = from;
        cut = cut_short;
        record_input_pread = &FailingReads::read;
    }
    ~FailingReads() { record_input_pread = ::pread; }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};

std::string text_file(int lines)
{
    std::string s = "code,name,qty\r\n";
    for (int i = 0; i < lines; ++i)
        s += "P" + std::to_string(i) + ",Bolt " + std::to_string(i % 13) + "," +
             std::to_string(i * 3) + "\r\n";
    return s;
}

std::string dbase_file(int rows)
{
    DbaseImage d;
    d.fields = {{"CODE", 6}, {"NAME", 10}};
    for (int i = 0; i < rows; ++i)
        d.rows.push_back({{"C" + std::to_string(i), "Name " + std::to_string(i % 50)}, i % 7 == 3});
    const std::vector<std::uint8_t> b = d.bytes();
    return std::string(b.begin(), b.end());
}

class ImportStopsTest : public RecordsTest {
protected:
    TempDir dir;

    // What importing name gives, in parts of part_size (0: record by
    // record), into the store or (through_sink) straight into a lookup file.
    ImportOutcome import(const std::string& name, std::uint64_t part_size,
                         bool through_sink = false)
    {
        if (!through_sink)
            return import_outcome(dir.file(name), part_size, -1, IMPORT_OPTIONS{});
        free_memchunks();
        record_import.import_part_size = part_size;
        LookupSysFileSink sink(dir.file("out.lkk"));
        record_import.sink = &sink;
        ImportOutcome o;
        {
            RecordingPrompts prompts;
            o.result = read_edit_file(dir.file(name), lookup_file_type,
                                      preset_translate_choice(IMPORT_OPTIONS{}));
            o.shown = prompts.shown;
        }
        record_import.sink = nullptr;
        sink_count = sink.count();
        sink_finish = o.result > 0 ? sink.finish("OUT", nullptr) : 0;
        return o;
    }
    static std::vector<std::string> boxes(const ImportOutcome& o)
    {
        std::vector<std::string> b;
        for (const std::string& line : o.shown)
            if (line.rfind("box", 0) == 0)
                b.push_back(line);
        return b;
    }
    std::uint64_t sink_count = 0;
    int sink_finish = 0;
};

TEST_F(ImportStopsTest, AReadThatFailsIsNoEndOfTheFile)
{
    // About 100 KB each: more than one read, several parts.
    dir.write("t.txt", text_file(6000));
    dir.write("t.dbf", dbase_file(6000));
    const std::uint64_t txt = dir.read("t.txt").size(), dbf = dir.read("t.dbf").size();
    ASSERT_GT(txt, 65536u);
    ASSERT_GT(dbf, 65536u);
    struct Case {
        const char* file;
        std::uint64_t bad_from;
    };
    // In the first read; in the first line or the descriptors; past the
    // first read; just before the end.
    const Case cases[] = {{"t.txt", 0},  {"t.txt", 10},  {"t.txt", txt / 2}, {"t.txt", txt - 3},
                          {"t.dbf", 40}, {"t.dbf", 200}, {"t.dbf", dbf / 2}, {"t.dbf", dbf - 3}};
    for (const Case& c : cases) {
        const ImportOutcome sound = import(c.file, 0);
        ASSERT_GT(sound.result, 0);
        for (const bool cut : {false, true}) {
            for (const std::uint64_t part_size : {0u, 4096u}) {
                for (const bool through_sink : {false, true}) {
                    SCOPED_TRACE(std::string(c.file) + " bad from " + std::to_string(c.bad_from) +
                                 (cut ? ", cut short" : ", read error") + ", parts of " +
                                 std::to_string(part_size) + (through_sink ? ", into a file" : ""));
                    FailingReads failing(c.bad_from, cut);
                    const ImportOutcome o = import(c.file, part_size, through_sink);
                    EXPECT_EQ(o.result, -1);
                    EXPECT_EQ(boxes(o),
                              (std::vector<std::string>{"box Open File: Cannot Read File!"}));
                    EXPECT_EQ(
                        std::count(o.shown.begin(), o.shown.end(), "close"),
                        std::count_if(o.shown.begin(), o.shown.end(),
                                      [](const std::string& l) { return l.rfind("open", 0) == 0; }))
                        << "progress window left open";
                }
            }
        }
    }
}

TEST_F(ImportStopsTest, AKovraAsciiFileThatCannotBeReadToItsEndIsNoFile)
{
    // The form's letter line, its name and program lines, then the records.
    std::string s = "D\r\nITEMS\r\nPROG\r\n";
    for (int i = 0; i < 8000; ++i)
        s += "Item " + std::to_string(i) + "\r\n";
    dir.write("k.txt", s);
    ASSERT_EQ(import("k.txt", 0).result, 8000);
    // In the name line; in the program line; past the first read; just
    // before the end.
    for (const std::uint64_t bad_from :
         {std::uint64_t{5}, std::uint64_t{9}, std::uint64_t{s.size() / 2},
          std::uint64_t{s.size() - 3}}) {
        for (const bool cut : {false, true}) {
            SCOPED_TRACE("bad from " + std::to_string(bad_from) + (cut ? ", cut" : ", error"));
            FailingReads failing(bad_from, cut);
            const ImportOutcome o = import("k.txt", 0);
            EXPECT_EQ(o.result, -1);
            EXPECT_EQ(boxes(o), (std::vector<std::string>{"box Open File: Cannot Read File!"}));
        }
    }
}

TEST_F(ImportStopsTest, TheRecordsLimitStopsTheImportAndKeepsWhatCameBefore)
{
    const std::string too_many =
        "box Open File: Too many records: the import stopped at the most records that a lookup "
        "or data file holds.";
    dir.write("t.txt", text_file(1000)); // 3 records a line
    dir.write("t.dbf", dbase_file(1000));
    for (const char* file : {"t.txt", "t.dbf"}) {
        const ImportOutcome all = import(file, 0);
        ASSERT_GT(all.result, 1000);
        ASSERT_TRUE(boxes(all).empty());
        // Inside a line or row, at a line's end, at exactly every record.
        for (const int limit : {1, 500, 1001, all.result - 1, all.result}) {
            for (const std::uint64_t part_size : {0u, 512u, 4096u}) {
                for (const bool through_sink : {false, true}) {
                    SCOPED_TRACE(std::string(file) + " limit " + std::to_string(limit) +
                                 ", parts of " + std::to_string(part_size) +
                                 (through_sink ? ", into a file" : ""));
                    record_import.record_limit = static_cast<std::uint64_t>(limit);
                    const ImportOutcome o = import(file, part_size, through_sink);
                    EXPECT_EQ(o.result, limit);
                    if (limit == all.result)
                        EXPECT_TRUE(boxes(o).empty());
                    else
                        EXPECT_EQ(boxes(o), std::vector<std::string>{too_many});
                    if (through_sink) {
                        EXPECT_EQ(sink_count, static_cast<std::uint64_t>(limit));
                        EXPECT_EQ(sink_finish, 1);
                    } else {
                        EXPECT_EQ(o.texts, std::vector<std::string>(all.texts.begin(),
                                                                    all.texts.begin() + limit));
                    }
                }
            }
        }
        record_import.record_limit = import_record_limit;
    }
}

TEST_F(ImportStopsTest, ALookupFileStopsBeforeItsHeaderWouldWrap)
{
    const std::string too_large =
        "box Open File: Too many records: the import stopped where the lookup file would pass "
        "the 4 GB that its header can record.";
    dir.write("t.txt", text_file(1000));
    dir.write("t.dbf", dbase_file(1000));
    for (const char* file : {"t.txt", "t.dbf"}) {
        const ImportOutcome all = import(file, 0);
        ASSERT_GT(all.result, 1000);
        // The lookup file of the first n records: its size.
        std::vector<std::uint64_t> size_of{lookup_header_size};
        for (const std::string& t : all.texts)
            size_of.push_back(size_of.back() + 3 + t.size());
        for (const int fit : {0, 1, 700, all.result - 1}) {
            // Exactly the first fit records, or one byte short of one more.
            for (const std::uint64_t slack : {0u, 1u}) {
                const auto n = static_cast<std::size_t>(fit);
                const std::uint64_t limit = slack ? size_of[n + 1] - 1 : size_of[n];
                for (const std::uint64_t part_size : {0u, 512u, 4096u}) {
                    SCOPED_TRACE(std::string(file) + " " + std::to_string(fit) +
                                 " records fit, parts of " + std::to_string(part_size));
                    record_import.lookup_size_limit = limit;
                    const ImportOutcome o = import(file, part_size, true);
                    EXPECT_EQ(o.result, fit);
                    EXPECT_EQ(boxes(o), std::vector<std::string>{too_large});
                    EXPECT_EQ(sink_count, static_cast<std::uint64_t>(fit));
                    if (fit > 0) {
                        EXPECT_EQ(sink_finish, 1);
                        const std::string bytes = dir.read("out.lkk");
                        EXPECT_EQ(bytes.size(), size_of[static_cast<std::size_t>(fit)]);
                        EXPECT_LE(bytes.size(), limit);
                    }
                }
            }
        }
        record_import.lookup_size_limit = lookup_file_size_limit;
    }
}

TEST_F(ImportStopsTest, ASaveThatWouldPassTheHeadersSizeLeavesTheOldFile)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back("record " + std::to_string(i));
    fill(texts);
    dir.write("old.lkk", "old");
    std::uint64_t size = lookup_header_size;
    for (const std::string& t : texts)
        size += 3 + t.size();
    {
        record_import.lookup_size_limit = size - 1;
        RecordingPrompts prompts;
        EXPECT_EQ(save_lookup_sys_file(dir.file("old.lkk"), nullptr), 0);
        EXPECT_EQ(prompts.shown,
                  std::vector<std::string>{"box Save File: The records take more than the 4 GB "
                                           "that a lookup file can hold: the file was not saved."});
    }
    EXPECT_EQ(dir.read("old.lkk"), "old");
    record_import.lookup_size_limit = size;
    EXPECT_EQ(save_lookup_sys_file(dir.file("old.lkk"), nullptr), 1);
    EXPECT_EQ(dir.read("old.lkk").size(), size);
}

} // namespace
} // namespace kovra::test
