// kovra-tool's library commands and the info and dump of a library, run as
// a user's script would run them.

#include "common/json.h"
#include "library/library_fixtures.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::Bytes;
using test::operator+;
using test::run_command;
using test::shell_quote;

using LibraryTool = test::ToolTest;

TEST_F(LibraryTool, CreateListAndExtractGiveBackEveryMember)
{
    const Bytes alpha = test::program_file("ALPHA", 40);
    // A lookup file as a block transfer leaves it: zero padding after it.
    const Bytes items = test::lookup_file("ITEMS", {"A1", "B2", ""});
    const Bytes beta = test::program_file("BETA");
    dir.write("ALPHA.PGK", alpha);
    dir.write("ITEMS.LKK", items + test::zeros(128 - items.size() % 128));
    dir.write("BETA.PGK", beta);
    auto r = tool("library create " + q("SHOP.LBK") + " " + q("ALPHA.PGK") + " " + q("ITEMS.LKK") +
                  " " + q("BETA.PGK"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read_bytes("SHOP.LBK"), alpha + items + beta) << "the padding is not copied";

    r = tool("library list " + q("SHOP.LBK"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 program ALPHA 0 42\n"
                     "2 lookup ITEMS 42 " +
                         std::to_string(items.size()) + "\n3 program BETA " +
                         std::to_string(42 + items.size()) + " 27\n");

    for (const auto& [n, expected] : {std::pair{1, alpha}, {2, items}, {3, beta}}) {
        r = tool("library extract " + q("SHOP.LBK") + " " + std::to_string(n) + " " + q("out"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read_bytes("out"), expected) << n;
    }
    r = tool("library extract " + q("SHOP.LBK") + " 4 " + q("out4"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no whole member 4"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.exists("out4"));
}

TEST_F(LibraryTool, CreateRefusesAMissingFileAndLeavesTheOldLibrary)
{
    dir.write("ALPHA.PGK", test::program_file("ALPHA"));
    dir.write("SHOP.LBK", std::string("old library"));
    const auto r =
        tool("library create " + q("SHOP.LBK") + " " + q("ALPHA.PGK") + " " + q("GONE.PGK"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("GONE.PGK not found. Could not add to Library!"), std::string::npos)
        << r.err;
    EXPECT_EQ(dir.read("SHOP.LBK"), "old library");
}

TEST_F(LibraryTool, InfoAndDumpShowTheMembersAndTheirContent)
{
    dir.write("SHOP.LBK", test::program_file("ALPHA") + test::setup_file(2));
    auto r = tool("info " + q("SHOP.LBK"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("kind: library\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("members: 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 program ALPHA, offset 0, length 27\n"), std::string::npos) << r.out;

    r = tool("dump " + q("SHOP.LBK"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = json_parse(r.out);
    ASSERT_TRUE(json);
    EXPECT_EQ(json_str(*json, "kind"), "library");
    const Json& members = *json_find(*json, "members");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(json_str(members[0], "kind"), "program");
    EXPECT_EQ(json_str(*json_find(*json_find(members[0], "content"), "program_header"), "name"),
              "ALPHA");
    EXPECT_EQ(json_int(*json_find(members[1], "content"), "C39FLAGS", 0, 255), 2);
}

TEST_F(LibraryTool, DamagedLibrariesGiveAnAnswer)
{
    Bytes bad_kind = test::program_file("ALPHA") + test::program_file("BETA");
    bad_kind[27 + 4] = 'Z';
    Bytes cut = test::program_file("ALPHA") + test::program_file("BETA");
    cut.erase(cut.end() - 3, cut.end());
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    for (const Case& c : {Case{"kind", bad_kind, "a kind letter other than I, R and S"},
                          Case{"cut", cut, "a member runs past the end of the file"}}) {
        dir.write("BAD.LBK", c.bytes);
        const auto r = tool("library list " + q("BAD.LBK"));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, "1 program ALPHA 0 27\n") << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    }
}

} // namespace
} // namespace kovra
