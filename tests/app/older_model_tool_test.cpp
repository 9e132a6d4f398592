// kovra-tool on the older model's files: what it says of them, what the
// conversion makes of them, and convert in one step to this system's files,
// through the readers' hand-overs as the tool wires them.

#include "common/json.h"
#include "convert/luvan_builder.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::Bytes;
using test::operator+;
using test::run_command;
using test::shell_quote;

using OlderModelTool = test::ToolTest;

// A program with one field, QTY, whose name begins with I: by this system's
// rules alone its byte 4 (the I) would pass for a library's kind letter.
Bytes inventory_program()
{
    const Bytes descriptor = test::plain_bytes({0x02, 'D', 0x00, 0x13, 0x05, 0x01});
    Bytes field = descriptor + test::plain("QTY");
    for (int i = 0; i < 5; ++i)
        field = field + test::empty_text();
    field = field + test::single('N') + test::single('V') + test::empty_text() + test::single('0') +
            test::empty_text() + test::single('0');
    return test::luvan_file(test::single('I'), test::plain("INVENTORY") +
                                                   test::plain_bytes({0, 0, 0, 1, 1, 1, 0}) +
                                                   test::empty_text() + test::single('0') +
                                                   test::empty_text() + test::single('0') + field);
}

TEST_F(OlderModelTool, ProgramIsRecognisedByItsFrameAndConvertsInOneStep)
{
    const Bytes old = inventory_program();
    ASSERT_EQ(old[4], 'I');
    dir.write("INVENTORY.PRG", old);
    auto r = tool("info " + q("INVENTORY.PRG"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("kind: older-model program\n"), std::string::npos) << r.out;

    r = tool("dump " + q("INVENTORY.PRG"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = json_parse(r.out);
    ASSERT_TRUE(json);
    EXPECT_EQ(json_str(*json, "kind"), "program");
    EXPECT_EQ(json_str(json->at("program_header"), "name"), "INVENTORY");
    EXPECT_EQ(json_str(json->at("fields")[0], "prompt_string_handle"), "QTY");

    r = tool("convert " + q("INVENTORY.PRG") + " " + q("INVENTORY.PGK"));
    ASSERT_EQ(r.status, 0) << r.err;
    r = tool("info " + q("INVENTORY.PGK"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("kind: program\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("checksum: valid\n"), std::string::npos) << r.out;
}

TEST_F(OlderModelTool, SetupTakesTheTransmitFileBesideIt)
{
    Bytes record(160, 0);
    record[124] = 3;
    dir.write("old.files/SHOP.CFG", test::luvan_file(test::single('S'), record));
    dir.write("old.files/SHOP.XMT",
              test::luvan_file(test::single('X'), test::plain("GO") + test::single('4') +
                                                      test::empty_text() + test::single('0')));
    auto r = tool("info " + q("old.files/SHOP.CFG"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("kind: older-model setup\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("transmit file: " + dir.file("old.files/SHOP.XMT") + "\n"),
              std::string::npos)
        << r.out;

    r = tool("dump " + q("old.files/SHOP.CFG"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = json_parse(r.out);
    ASSERT_TRUE(json);
    EXPECT_EQ(json_str(*json, "SOT_TEXT"), "GO");
    EXPECT_EQ(json_int(*json, "SOT_DELAY", 0, 99), 4);
    ASSERT_EQ(tool("convert " + q("old.files/SHOP.CFG") + " " + q("SHOP.CFK")).status, 0);
    EXPECT_NE(tool("info " + q("SHOP.CFK")).out.find("checksum: valid"), std::string::npos);
}

TEST_F(OlderModelTool, LookupConvertsToALookupSystemFile)
{
    const Bytes old = test::luvan_file(test::single('R'), test::plain("PARTS") + Bytes{0xFD} +
                                                              test::plain("abc") +
                                                              test::plain("xyz") + Bytes{0xFF});
    dir.write("PARTS.LKP", old);
    auto r = tool("info " + q("PARTS.LKP"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("records: 2\n"), std::string::npos) << r.out;
    ASSERT_EQ(tool("convert " + q("PARTS.LKP") + " " + q("PARTS.LKK")).status, 0);
    r = tool("dump " + q("PARTS.LKK"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = json_parse(r.out);
    ASSERT_TRUE(json);
    EXPECT_EQ(json_str(*json, "sys_file_name"), "PARTS");
    EXPECT_EQ(json->at("records"), Json::array({"abc", "xyz"}));
}

} // namespace
} // namespace kovra
