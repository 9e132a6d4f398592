// A large dBase table is imported in parts of whole records read on several
// cores. Whatever the parts' size, the import must give exactly what
// reading record by record gives: deleted records, flag bytes of other
// kinds, the end mark anywhere, a last record cut short, bytes the store
// keeps escaped, zero padding and memory running out.

#include "dbase_builder.h"
#include "import_parts_support.h"
#include "support/temp_dir.h"

#include <random>

namespace kovra::test {
namespace {

class DbaseImportPartsTest : public RecordsTest {
protected:
    TempDir dir;

    ImportOutcome import(const std::vector<std::uint8_t>& bytes, std::uint64_t part_size,
                         long allocations = -1, IMPORT_OPTIONS options = IMPORT_OPTIONS{})
    {
        dir.write("t.dbf", bytes);
        return import_outcome(dir.file("t.dbf"), part_size, allocations, options);
    }

    void expect_parts_agree(const std::vector<std::uint8_t>& bytes, long allocations = -1,
                            IMPORT_OPTIONS options = IMPORT_OPTIONS{})
    {
        const ImportOutcome whole = import(bytes, 0, allocations, options);
        for (const std::uint64_t size : {1u, 2u, 7u, 30u, 100u, 1000u, 40000u}) {
            if (size >= bytes.size())
                continue;
            const ImportOutcome parts = import(bytes, size, allocations, options);
            EXPECT_EQ(parts.result, whole.result) << "part size " << size;
            EXPECT_EQ(parts.texts, whole.texts) << "part size " << size;
            EXPECT_EQ(parts.chunks, whole.chunks) << "part size " << size;
            EXPECT_TRUE(parts.blocks == whole.blocks) << "part size " << size;
            EXPECT_EQ(parts.shown, whole.shown) << "part size " << size;
        }
    }
};

DbaseImage table(int rows)
{
    DbaseImage d;
    d.fields = {{"CODE", 6, 'C'}, {"NAME", 9, 'C'}, {"QTY", 4, 'N'}};
    for (int i = 0; i < rows; ++i)
        d.rows.push_back(
            {{" P" + std::to_string(i), "Part " + std::to_string(i % 50), std::to_string(i % 300)},
             i % 7 == 3});
    return d;
}

// The bytes of record i (from 0) of a table image.
std::size_t record_at(const DbaseImage& d, std::size_t i)
{
    std::size_t length = 1;
    for (const DbaseField& f : d.fields)
        length += f.width;
    return 32 + 32 * d.fields.size() + 1 + d.gap + i * length;
}

TEST_F(DbaseImportPartsTest, TablesOfEveryShapeAgree)
{
    const DbaseImage plain = table(300);
    expect_parts_agree(plain.bytes());

    DbaseImage no_mark = table(300);
    no_mark.end_mark = false;
    std::vector<std::uint8_t> cut_short = no_mark.bytes();
    // The last record cut short (erase: GCC's stringop-overflow misreads the resize).
    cut_short.erase(cut_short.end() - 5, cut_short.end());
    expect_parts_agree(no_mark.bytes());
    expect_parts_agree(cut_short);

    std::vector<std::uint8_t> bytes = plain.bytes();
    bytes[record_at(plain, 120)] = 26; // the end mark in the middle
    expect_parts_agree(bytes);

    bytes = plain.bytes();
    bytes[record_at(plain, 77)] = '#'; // a flag of another kind: resynchronised byte by byte
    expect_parts_agree(bytes);

    bytes = plain.bytes();
    bytes[record_at(plain, 200) + 2] = 0xFE; // kept escaped by the store
    bytes[record_at(plain, 210) + 3] = 0;    // zero padding ends a field
    expect_parts_agree(bytes);

    DbaseImage gap = table(300);
    gap.gap = 5;
    expect_parts_agree(gap.bytes());

    IMPORT_OPTIONS options;
    options.all_fields = false;
    options.fields = {2};
    options.switches = IMPORT_SWITCHES{false, false, true, true};
    expect_parts_agree(plain.bytes(), -1, options);
    options.fields = {9}; // no field: the progress still moves
    expect_parts_agree(plain.bytes(), -1, options);
}

TEST_F(DbaseImportPartsTest, RandomFlagBytesAgree)
{
    std::mt19937 random(777);
    const DbaseImage d = table(200);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::uint8_t> bytes = d.bytes();
        for (int k = 0; k < 3; ++k) {
            const std::size_t at = record_at(d, random() % 200) + (random() % 3 == 0 ? 1 : 0);
            const std::uint8_t values[] = {' ', '*', 26, 0, 0xFF, 'x'};
            bytes[at] = values[random() % sizeof values];
        }
        SCOPED_TRACE(round);
        expect_parts_agree(bytes);
    }
}

TEST_F(DbaseImportPartsTest, MemoryRunningOutAgrees)
{
    const std::vector<std::uint8_t> bytes = table(12000).bytes();
    for (const long allocations : {0L, 1L, 2L, 3L}) {
        SCOPED_TRACE(allocations);
        const ImportOutcome whole = import(bytes, 0, allocations);
        ASSERT_EQ(whole.result, -1);
        EXPECT_EQ(import(bytes, 4096, allocations), whole);
    }
}

} // namespace
} // namespace kovra::test
