// A large text file is imported in parts read on several cores. Whatever
// the parts' size, the import must give exactly what reading line by line
// gives: the same records in the same chunks, the same result, the same
// messages and the same progress, for line ends of every kind, blank lines,
// quotes, end marks, lines too long and memory running out.

#include "import_parts_support.h"
#include "support/temp_dir.h"

#include <random>

namespace kovra::test {
namespace {

class TextImportPartsTest : public RecordsTest {
protected:
    TempDir dir;

    ImportOutcome import(const std::string& bytes, std::uint64_t part_size, long allocations = -1,
                         IMPORT_OPTIONS options = IMPORT_OPTIONS{})
    {
        dir.write("t.txt", bytes);
        return import_outcome(dir.file("t.txt"), part_size, allocations, options);
    }

    // The line by line reading against parts of many sizes, the smallest
    // starting a part at nearly every byte.
    void expect_parts_agree(const std::string& bytes, long allocations = -1,
                            IMPORT_OPTIONS options = IMPORT_OPTIONS{},
                            const std::vector<std::uint64_t>& sizes = {1, 2, 3, 5, 8, 13, 64, 1000,
                                                                       40000})
    {
        const ImportOutcome whole = import(bytes, 0, allocations, options);
        for (const std::uint64_t size : sizes) {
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

TEST_F(TextImportPartsTest, EveryKindOfLineAgrees)
{
    const std::vector<std::string> inputs = {
        "a,b\r\nc,d\r\ne,f\r\n",
        "a,b\nc,d\n\n\ne,f",                               // LF LF is one line end
        "a,b\r\r\r\nc,d\n\r\n\re,f\r\n",                   // runs of line ends of every kind
        "name,\"x, y\"\r\n\"q\"tail,z\r\n\"open,\r\n",     // quotes
        "a,b\n   \n  \nc,d\n \n",                          // blanks, and blanks before the end
        "a,b\nc,d\n   \n\n",                               // an unexpected end
        "a,b\nc,d\x1a\x1a junk",                           // the end mark on a last line
        "a,b\nc\x1a,d\n\x1a",                              // a mark inside a line and alone
        "a,b\n  \n\x1a",                                   // blanks, then the mark alone
        "a,b\nc,d\n" + std::string(1500, 'y') + "\ne,f\n", // too long: stops
        "a,b\n" + std::string(2000, ' ') + "\nc,d\n",      // long but blank: skipped
        "a,b\n" + std::string(1030, 'z'),                  // too long without line end
        "a,b\n" + std::string(1100, 'z') + "\x1a",         // cut before its mark
        "a\t\x7f\xff,\x01b\n\x80x\n",                      // bytes outside 32 to 126
        ",\n,,\n\"\"\n",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 60));
        expect_parts_agree(input);
    }
}

TEST_F(TextImportPartsTest, RandomFilesAgree)
{
    // Short lines from an alphabet rich in what the reading treats apart.
    const std::string alphabet = "ab ,,\"\"\r\n\r\n0  \x1a\t";
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        std::string input = "f1,f2,f3\r\n";
        const int length = 20 + static_cast<int>(random() % 600);
        for (int i = 0; i < length; ++i) {
            if (random() % 500 == 0)
                input += std::string(1100, 'L'); // now and then a line too long
            input.push_back(alphabet[random() % alphabet.size()]);
        }
        SCOPED_TRACE(round);
        IMPORT_OPTIONS options;
        if (round % 3 == 1) {
            options.all_fields = false;
            options.fields = {1, 3};
        }
        if (round % 4 == 2)
            options.switches = IMPORT_SWITCHES{false, true, true, true};
        expect_parts_agree(input, -1, options);
    }
}

TEST_F(TextImportPartsTest, RecordsAcrossManyChunksAndMemoryRunningOut)
{
    // Records that fill five chunks; memory runs out at each of the
    // chunks after the first in turn (a chunk takes two allocations, its
    // descriptor and its block), in the first part and in later ones. Part
    // sizes below a line are left to the tests above: here every part holds
    // many lines and the chunks' edges fall inside and between parts.
    std::string input;
    for (int i = 0; i < 8000; ++i)
        input += "item " + std::to_string(i) + ",  " + std::to_string(i * 7) + " ,x\r\n";
    const ImportOutcome all = import(input, 0);
    ASSERT_GT(all.result, 0);
    ASSERT_EQ(all.chunks.size(), 5u);
    expect_parts_agree(input, -1, IMPORT_OPTIONS{}, {1000, 4096, 40000});
    for (const long allocations : {0L, 1L, 2L, 3L, 4L, 5L, 6L, 7L}) {
        SCOPED_TRACE(allocations);
        const ImportOutcome whole = import(input, 0, allocations);
        ASSERT_EQ(whole.result, -1);
        for (const std::uint64_t size : {4096u, 40000u}) {
            const ImportOutcome parts = import(input, size, allocations);
            EXPECT_EQ(parts, whole) << "part size " << size;
        }
    }
}

TEST_F(TextImportPartsTest, NoFieldChosenStillMovesTheProgress)
{
    IMPORT_OPTIONS options;
    options.all_fields = false;
    options.fields = {9};
    std::string input;
    for (int i = 0; i < 3000; ++i)
        input += "a,b\n";
    expect_parts_agree(input, -1, options);
    EXPECT_EQ(import(input, 100, -1, options).result, 0);
}

} // namespace
} // namespace kovra::test
