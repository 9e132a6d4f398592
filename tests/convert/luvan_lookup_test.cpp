#include "convert/luvan_lookup.h"
#include "luvan_builder.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra {
namespace {

using test::Bytes;

// Stands in for the record store: keeps the name and the records, and runs
// out of memory after a given number of records.
struct Store {
    std::string name = "(none)";
    std::vector<std::string> records;
    std::size_t room = 1000000;

    LUVAN_LOOKUP_SINK sink()
    {
        LUVAN_LOOKUP_SINK s;
        s.set_sys_file_name = [this](const std::string& n) { name = n; };
        s.add_record_entry = [this](std::string_view r) {
            if (records.size() >= room)
                return false;
            records.emplace_back(r);
            return true;
        };
        return s;
    }
};

Bytes lookup_file(const Bytes& name, const Bytes& records, bool end_marker = true)
{
    return test::luvan_file(test::single('R'),
                            name + Bytes{0xFD} + records + (end_marker ? Bytes{0xFF} : Bytes{}));
}

// PARTS: a plain record, a packed one, an empty one and a digit record,
// with bytes after the end marker that are not records.
Bytes parts_lookup()
{
    return lookup_file(test::plain("PARTS"), test::plain("abc") + test::packed_HELLO +
                                                 test::empty_text() + test::packed_123) +
           Bytes{};
}

TEST(LuvanLookup, ConvertsEveryRecordUpToTheEndMarker)
{
    test::ScriptedPrompts prompts;
    Bytes file = parts_lookup();
    // Bytes after the end marker are not read.
    file.insert(file.end(), {0x83, 'x', 'y', 'z'});
    file = test::reframed(file);
    Store store;
    EXPECT_EQ(read_luvan_lookup_sys_file(file, store.sink()), 4);
    EXPECT_EQ(store.name, "PARTS");
    EXPECT_EQ(store.records, (std::vector<std::string>{"abc", "HELLO", "", "123"}));
    EXPECT_TRUE(prompts.boxes().empty());

    // Without a store the records are only counted.
    EXPECT_EQ(read_luvan_lookup_sys_file(file, LUVAN_LOOKUP_SINK{}), 4);
}

TEST(LuvanLookup, ReadsTheFileAtAPath)
{
    test::TempDir dir;
    dir.write("PARTS.LKP", parts_lookup());
    Store store;
    EXPECT_EQ(read_luvan_lookup_file(dir.file("PARTS.LKP"), store.sink()), 4);
    EXPECT_EQ(store.name, "PARTS");
    test::ScriptedPrompts prompts; // no message for a file that is not there
    EXPECT_EQ(read_luvan_lookup_file(dir.file("NONE.LKP"), store.sink()), 0);
}

TEST(LuvanLookup, AFileWithoutEndMarkerEndsAtItsLastWholeRecord)
{
    Store store;
    EXPECT_EQ(read_luvan_lookup_sys_file(
                  lookup_file(test::plain("P"), test::plain("one") + test::plain("two"), false),
                  store.sink()),
              2);
    EXPECT_EQ(store.records, (std::vector<std::string>{"one", "two"}));

    // A record cut short by the end of the file is not taken.
    Bytes cut = lookup_file(test::plain("P"), test::plain("one") + test::plain("two"), false);
    cut.pop_back();
    Store partial;
    EXPECT_EQ(read_luvan_lookup_sys_file(test::reframed(cut), partial.sink()), 1);
    EXPECT_EQ(partial.records, (std::vector<std::string>{"one"}));
}

TEST(LuvanLookup, RecordsAreCutAt250CharactersAndAtAZeroByte)
{
    Bytes digits{0x10, 0x7F}; // 254 digits
    digits.resize(2 + 127, 0x11);
    Store store;
    EXPECT_EQ(read_luvan_lookup_sys_file(
                  lookup_file(test::plain("P"),
                              digits + test::plain(std::string("ab\0cd", 5)) + Bytes{0xFE}),
                  store.sink()),
              3);
    ASSERT_EQ(store.records.size(), 3u);
    EXPECT_EQ(store.records[0], std::string(250, '1'));
    EXPECT_EQ(store.records[1], "ab");
    EXPECT_EQ(store.records[2], ""); // a marker status inside the list is an empty record
}

TEST(LuvanLookup, FilesThatAreNotUsableGiveZeroAndLeaveTheStoreAlone)
{
    Bytes wrong_length = parts_lookup();
    wrong_length.push_back(0);
    Bytes wrong_kind = parts_lookup();
    wrong_kind[2] = test::single_status('I');
    const Bytes long_name = lookup_file(test::plain("NINECHARS"), test::plain("abc"));
    const Bytes no_marker = test::luvan_file(
        test::single('R'), test::plain("PARTS") + test::plain("abc") + Bytes{0xFF});
    const Bytes name_only = test::luvan_file(test::single('R'), test::plain("PARTS"));
    for (const Bytes& bad : {wrong_length, wrong_kind, long_name, no_marker, name_only, Bytes{}}) {
        Store store;
        EXPECT_EQ(read_luvan_lookup_sys_file(bad, store.sink()), 0);
        EXPECT_EQ(store.name, "(none)");
        EXPECT_TRUE(store.records.empty());
    }
    // Eight characters are still a name.
    Store store;
    EXPECT_EQ(read_luvan_lookup_sys_file(lookup_file(test::plain("EIGHTCHR"), test::plain("a")),
                                         store.sink()),
              1);
    EXPECT_EQ(store.name, "EIGHTCHR");
}

TEST(LuvanLookup, OutOfMemoryIsReportedAndKeepsTheRecordsBefore)
{
    test::ScriptedPrompts prompts;
    prompts.answer(Answer::Ok);
    Store store;
    store.room = 2;
    EXPECT_EQ(read_luvan_lookup_sys_file(parts_lookup(), store.sink()), -1);
    EXPECT_EQ(store.records, (std::vector<std::string>{"abc", "HELLO"}));
    ASSERT_EQ(prompts.boxes().size(), 1u);
    EXPECT_EQ(prompts.boxes()[0].text, "System out of memory!");
    EXPECT_EQ(prompts.boxes()[0].caption, "Memory Allocation");
}

TEST(LuvanLookup, EveryTruncatedLookupGivesAnAnswer)
{
    const Bytes whole = parts_lookup();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(read_luvan_lookup_sys_file(prefix, Store{}.sink()), 0) << n;
        Store store;
        const int count = read_luvan_lookup_sys_file(test::reframed(prefix), store.sink());
        EXPECT_GE(count, 0);
        EXPECT_LE(count, 4);
        EXPECT_EQ(static_cast<std::size_t>(count), store.records.size());
    }
}

} // namespace
} // namespace kovra
