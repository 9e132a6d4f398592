// An import saved straight into a lookup system file (kovra-tool's convert
// of a dBase or text file into a .LKK) must give, byte for byte, the file
// that importing into the store and saving it gives, with the same messages,
// whether the file is read line by line or in parts on several cores; and it
// must leave the store and any old file alone until it has been saved.

#include "dbase_builder.h"
#include "import_parts_support.h"
#include "records/lookup_sys_file.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <optional>

namespace kovra::test {
namespace {

struct Saved {
    int result = 0;
    std::vector<std::string> shown;
    std::string bytes;
    std::uint32_t cut = 0; // what the save's question was told
};

class LookupSinkTest : public RecordsTest {
protected:
    TempDir dir;

    // Imported into the store and then saved as the editor saves, or
    // (through_sink) imported straight into the file.
    Saved import_and_save(bool through_sink, const std::string& in, std::uint64_t part_size,
                          const IMPORT_OPTIONS& options = IMPORT_OPTIONS{})
    {
        free_memchunks();
        record_import.import_part_size = part_size;
        Saved s;
        RecordingPrompts prompts;
        const auto told = [&s](std::uint32_t cut) {
            s.cut = cut;
            return true;
        };
        const std::string out = dir.file(through_sink ? "sink.lkk" : "store.lkk");
        std::optional<LookupSysFileSink> sink;
        if (through_sink)
            sink.emplace(out);
        record_import.sink = sink ? &*sink : nullptr;
        s.result = read_edit_file(dir.file(in), lookup_file_type, preset_translate_choice(options));
        record_import.sink = nullptr;
        if (sink) {
            EXPECT_EQ(record_entry_count(), 0u); // the store is not used
            EXPECT_EQ(sink->count(), static_cast<std::uint64_t>(std::max(s.result, 0)));
            EXPECT_EQ(sink->finish("ITEMS", told), 1);
        } else {
            record_file.sys_file_name = "ITEMS";
            EXPECT_EQ(save_lookup_sys_file(out, told), 1);
        }
        s.shown = prompts.shown;
        s.bytes = dir.read(through_sink ? "sink.lkk" : "store.lkk");
        return s;
    }

    // The store's way read record by record, against the sink's way with
    // parts of several sizes (the smallest cutting nearly every record).
    void expect_same_file(const std::string& in, const IMPORT_OPTIONS& options = IMPORT_OPTIONS{})
    {
        const Saved want = import_and_save(false, in, 0, options);
        ASSERT_GT(want.bytes.size(), lookup_header_size);
        for (const std::uint64_t part_size : {0u, 1u, 7u, 100u, 4096u}) {
            SCOPED_TRACE("part size " + std::to_string(part_size));
            const Saved got = import_and_save(true, in, part_size, options);
            EXPECT_EQ(got.result, want.result);
            EXPECT_EQ(got.cut, want.cut);
            EXPECT_EQ(got.bytes, want.bytes);
            // The sink's import shows the store's boxes; its progress steps
            // are the reading's, and the store's save adds its own after.
            std::vector<std::string> boxes_got, boxes_want;
            for (const std::string& line : got.shown)
                if (line.rfind("box", 0) == 0)
                    boxes_got.push_back(line);
            for (const std::string& line : want.shown)
                if (line.rfind("box", 0) == 0)
                    boxes_want.push_back(line);
            EXPECT_EQ(boxes_got, boxes_want);
        }
    }
};

TEST_F(LookupSinkTest, TextFilesGiveTheSavedFile)
{
    std::string many = "code,name,price\r\n";
    for (int i = 0; i < 300; ++i)
        many += "P" + std::to_string(i) + ",\"Bolt, " + std::to_string(i % 17) + "\", " +
                std::to_string(i * 3) + "\r\n";
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"many lines, quotes and blanks", many},
        {"blank lines and an unexpected end", "a,b\n c , d \n\n  \ne,f\n  \n"},
        {"a line too long stops the import", "a,b\nc,d\n" + std::string(1500, 'y') + "\ne,f\n"},
        {"records cut to 250 bytes",
         "a,b\n" + std::string(300, 'x') + ",y\nz," + std::string(251, 'w') + "\n"},
        {"missing fields are empty records", "a,b,c\n1\n2,3\n,,\n"},
    };
    for (const auto& [what, bytes] : inputs) {
        SCOPED_TRACE(what);
        dir.write("in.txt", bytes);
        expect_same_file("in.txt");
    }
    IMPORT_OPTIONS some;
    some.all_fields = false;
    some.fields = {1, 3};
    some.switches.strip_zeroes = true;
    some.switches.strip_trunc = true;
    dir.write("in.txt", many);
    expect_same_file("in.txt", some);
}

TEST_F(LookupSinkTest, DbaseTablesGiveTheSavedFile)
{
    DbaseImage table;
    table.fields = {{"CODE", 6}, {"NAME", 12}};
    for (int i = 0; i < 200; ++i)
        table.rows.push_back({{"C" + std::to_string(i), "Name " + std::to_string(i)}, i % 9 == 0});
    // A field holding bytes the store keeps escaped: the parts hand back to
    // reading record by record there.
    table.rows[120].values[1] = "x\xfey\xff";
    const std::vector<std::uint8_t> image = table.bytes();
    dir.write("in.dbf", std::string(image.begin(), image.end()));
    expect_same_file("in.dbf");
}

TEST_F(LookupSinkTest, DecliningTheCutOrAFailedSaveLeavesTheOldFile)
{
    dir.write("in.txt", "a\n" + std::string(260, 'x') + "\nshort\n");
    dir.write("old.lkk", "old");
    {
        LookupSysFileSink sink(dir.file("old.lkk"));
        record_import.sink = &sink;
        EXPECT_EQ(read_edit_file(dir.file("in.txt"), lookup_file_type,
                                 preset_translate_choice(IMPORT_OPTIONS{})),
                  3); // the first line, which names the field, is a record too
        record_import.sink = nullptr;
        std::uint32_t told = 0;
        EXPECT_EQ(sink.finish("OLD",
                              [&told](std::uint32_t cut) {
                                  told = cut;
                                  return false;
                              }),
                  0);
        EXPECT_EQ(told, 1u);
    }
    EXPECT_EQ(dir.read("old.lkk"), "old");
    {
        // The target is a folder that holds a file: the rename fails.
        dir.write("folder.lkk/keep", "kept");
        LookupSysFileSink sink(dir.file("folder.lkk"));
        EXPECT_TRUE(sink.add("abc"));
        EXPECT_EQ(sink.finish("F", nullptr), -1);
    }
    EXPECT_EQ(dir.read("folder.lkk/keep"), "kept");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2); // in.txt and old.lkk: no temporary file left
}

} // namespace
} // namespace kovra::test
