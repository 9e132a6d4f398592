// A large lookup system file is made in parts on several cores and written
// while it is being made. Its bytes must be those of the plain layout: the
// records one after another, each with its lead, checksum and length, and
// the CRC-16 of the covered bytes in the header.

#include "common/checksum.h"
#include "records/lookup_sys_file.h"
#include "records_test_support.h"
#include "support/temp_dir.h"

namespace kovra::test {
namespace {

// The file as one loop over the records writes it.
std::vector<std::uint8_t> plain_image(const std::vector<std::string>& texts,
                                      const std::string& name)
{
    std::vector<std::uint8_t> image(lookup_header_size, 0);
    for (std::string text : texts) {
        text = text.substr(0, std::min<std::size_t>(text.size(), 250));
        image.push_back(0xFF);
        image.push_back(lookup_record_checksum(text));
        image.push_back(static_cast<std::uint8_t>(text.size()));
        image.insert(image.end(), text.begin(), text.end());
    }
    const std::size_t size = image.size();
    for (int i = 0; i < 4; ++i) {
        image[i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
        image[16 + i] = static_cast<std::uint8_t>(texts.size() >> (24 - 8 * i));
    }
    image[4] = 'R';
    std::copy(name.begin(), name.end(), image.begin() + 5);
    EXPECT_TRUE(append_checksum(image, checksum_header_slot));
    return image;
}

class LookupImagePartsTest : public RecordsTest {
protected:
    TempDir dir;
};

TEST_F(LookupImagePartsTest, ManyChunksGiveThePlainLayout)
{
    // Records of every length up to past 250, with bytes the store keeps
    // escaped, over some hundred chunks: every part boundary falls between
    // records of some kind.
    std::vector<std::string> texts;
    for (int i = 0; i < 60000; ++i) {
        std::string t = "R" + std::to_string(i);
        t.resize(static_cast<std::size_t>((i * 37) % 300), static_cast<char>('a' + i % 26));
        if (i % 97 == 0)
            t += std::string("\0\xFD\xFE\xFF", 4);
        texts.push_back(t);
    }
    fill(texts);
    record_file.sys_file_name = "ITEMS";
    const std::vector<std::uint8_t> expected = plain_image(texts, "ITEMS");

    std::uint32_t cut = 0;
    for (const std::string& t : texts)
        cut += t.size() > 250;
    ASSERT_GT(cut, 0u);
    EXPECT_EQ(lookup_records_too_long(), cut);

    std::uint32_t asked = 0;
    EXPECT_EQ(save_lookup_sys_file(dir.file("ITEMS.LKK"),
                                   [&](std::uint32_t n) {
                                       asked = n;
                                       return true;
                                   }),
              1);
    EXPECT_EQ(asked, cut);
    EXPECT_TRUE(dir.read_bytes("ITEMS.LKK") == expected);
}

TEST_F(LookupImagePartsTest, DeclinedCutLeavesTheOldFile)
{
    fill({std::string(300, 'w'), "short"});
    dir.write("W.LKK", "old");
    EXPECT_EQ(save_lookup_sys_file(dir.file("W.LKK"), [](std::uint32_t) { return false; }), 0);
    EXPECT_EQ(dir.read("W.LKK"), "old");
    EXPECT_EQ(save_lookup_sys_file(dir.file("W.LKK"), nullptr), 1);
    EXPECT_TRUE(dir.read_bytes("W.LKK") == plain_image({std::string(250, 'w'), "short"}, ""));
}

TEST_F(LookupImagePartsTest, EmptyListAndMissingFolder)
{
    EXPECT_EQ(save_lookup_sys_file(dir.file("E.LKK"), nullptr), 1);
    EXPECT_TRUE(dir.read_bytes("E.LKK") == plain_image({}, ""));
    EXPECT_EQ(save_lookup_sys_file(dir.file("no/such/E.LKK"), nullptr), -1);
    EXPECT_FALSE(dir.exists("no"));
}

} // namespace
} // namespace kovra::test
