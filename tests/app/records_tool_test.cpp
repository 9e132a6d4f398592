// kovra-tool on lookup and data files and on the dBase and text files the
// importer reads: the dumps, their options, and convert back to the bytes.

#include "common/json.h"
#include "platform/temp_file.h"
#include "support/need_peer.h"
#include "tool_test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::run_command;
using test::shell_quote;

class RecordsTool : public test::ToolTest {
protected:
    Json dump(const std::string& args) const
    {
        const auto r = tool("dump " + args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        return json_parse(r.out).value_or(Json());
    }
};

// The lookup file PARTS with the records abc, hello world and an empty one.
const std::vector<std::uint8_t> parts_file = {
    0x00, 0x00, 0x00, 0x2D, 0x52, 0x50, 0x41, 0x52, 0x54, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x03, 0x83, 0xAE, 0xFF, 0x28, 0x03, 0x61, 0x62, 0x63, 0xFF, 0x66,
    0x0B, 0x68, 0x65, 0x6C, 0x6C, 0x6F, 0x20, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0xFF, 0xFF, 0x00};

TEST_F(RecordsTool, LookupFileFromJsonIsByteExactAndDumpsBack)
{
    dir.write(
        "parts.json",
        R"({"kind": "lookup", "sys_file_name": "PARTS", "records": ["abc", "hello world", ""]})");
    auto r = tool("convert " + q("parts.json") + " " + q("PARTS.LKK"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read_bytes("PARTS.LKK"), parts_file);

    r = tool("info " + q("PARTS.LKK"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("kind: lookup\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("checksum: valid\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("records: 3\n"), std::string::npos) << r.out;

    // Every byte a record may hold survives a dump and a convert.
    std::string odd;
    for (int c = 1; c < 254; ++c)
        odd += static_cast<char>(c);
    Json json = {{"kind", "lookup"}, {"sys_file_name", "ODD"}, {"records", Json::array()}};
    json["records"].push_back(json_bytes(odd.substr(0, 200)));
    json["records"].push_back(json_bytes(odd.substr(200)));
    dir.write("odd.json", json_dump(json));
    ASSERT_EQ(tool("convert " + q("odd.json") + " " + q("ODD.LKK")).status, 0);
    r = tool("dump " + q("ODD.LKK"));
    ASSERT_EQ(r.status, 0) << r.err;
    dir.write("odd2.json", r.out);
    ASSERT_EQ(tool("convert " + q("odd2.json") + " " + q("ODD2.LKK")).status, 0);
    EXPECT_EQ(dir.read_bytes("ODD2.LKK"), dir.read_bytes("ODD.LKK"));
    EXPECT_EQ(json_parse(r.out)->at("records"), json["records"]);
}

TEST_F(RecordsTool, AsciiFormsAndDataFilesConvertBothWays)
{
    dir.write("PARTS.LKK", parts_file);
    ASSERT_EQ(tool("convert " + q("PARTS.LKK") + " " + q("PARTS_A.LKK") + " --ascii").status, 0);
    EXPECT_EQ(dir.read("PARTS_A.LKK"), "L\r\nPARTS\r\n\r\nabc\r\nhello world\r\n\r\n");
    ASSERT_EQ(tool("convert " + q("PARTS_A.LKK") + " " + q("BACK.LKK")).status, 0);
    EXPECT_EQ(dir.read_bytes("BACK.LKK"), parts_file);

    dir.write("ORDERS.DAT", std::string("D\r\nORDERS\r\nTAKE\r\n123\r\n\r\nx y\r\n"));
    const Json d = dump(q("ORDERS.DAT"));
    EXPECT_EQ(json_str(d, "kind"), "data");
    EXPECT_EQ(json_str(d, "data_program_name"), "TAKE");
    EXPECT_EQ(d.at("records"), Json::array({"123", "", "x y"}));
    dir.write("orders.json", json_dump(d));
    ASSERT_EQ(tool("convert " + q("orders.json") + " " + q("AGAIN.DAT")).status, 0);
    EXPECT_EQ(dir.read("AGAIN.DAT"), dir.read("ORDERS.DAT"));

    // A data file needs its program's name.
    dir.write("noprog.json", R"({"kind": "data", "sys_file_name": "X", "records": ["1"]})");
    const auto r = tool("convert " + q("noprog.json") + " " + q("X.DAT"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Data File Missing Associated Program Name!"), std::string::npos);
    EXPECT_FALSE(dir.exists("X.DAT"));
}

TEST_F(RecordsTool, TextImportTakesTheChosenFieldsAndCleaningSwitches)
{
    dir.write("items.txt", std::string("A1,\"  Blue, widget \",0012\r\nB2,Red,7\r\n"));
    struct Case {
        std::string options;
        Json records;
    };
    const Case cases[] = {
        {"", {"A1", "Blue, widget", "0012", "B2", "Red", "7"}},
        {"--fields 2,3", {"Blue, widget", "0012", "Red", "7"}},
        {"--fields 2 --no-strip-leading", {"  Blue, widget", "Red"}},
        {"--fields 2 --no-strip-trailing", {"Blue, widget ", "Red"}},
        {"--fields 3 --strip-zeroes", {"12", "7"}},
    };
    for (const Case& c : cases) {
        const Json d = dump(q("items.txt") + " " + c.options);
        EXPECT_EQ(json_str(d, "kind"), "import") << c.options;
        EXPECT_EQ(d.value("records", Json()), c.records) << c.options << "\n" << json_dump(d);
    }
    auto r = tool("dump " + q("items.txt") + " --fields 0,x");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--fields takes"), std::string::npos) << r.err;

    // A file the importer refuses exits 1 with the importer's own message.
    for (const char* refused : {"", "\r\n  \r\n"}) {
        dir.write("blank.txt", std::string(refused));
        r = tool("dump " + q("blank.txt"));
        EXPECT_EQ(r.status, 1) << "[" << refused << "]";
        EXPECT_NE(r.err.find("Empty ASCII File."), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(RecordsTool, DbaseImportThroughShapelibsTable)
{
    KOVRA_NEED_PEER(std::system("command -v dbfcreate >/dev/null 2>&1") == 0,
                    "shapelib's dbfcreate is not installed");
    const std::string base = dir.file("items");
    ASSERT_EQ(run_command("dbfcreate " + shell_quote(base) +
                          " -s CODE 8 -s NAME 20 -n QTY 6 0 && dbfadd " + shell_quote(base) +
                          " A001 'Blue widget' 12 && dbfadd " + shell_quote(base) +
                          " B002 '  Red gadget' 7")
                  .status,
              0);
    const Json d = dump(q("items.dbf") + " --fields 1,3");
    EXPECT_EQ(d.at("fields"), Json::array({"CODE", "QTY"}));
    EXPECT_EQ(d.at("records"), Json::array({"A001", "12", "B002", "7"}));

    ASSERT_EQ(tool("convert " + q("items.dbf") + " " + q("ITEMS.LKK") + " --fields 1,2").status, 0);
    const Json l = dump(q("ITEMS.LKK"));
    EXPECT_EQ(l.at("records"), Json::array({"A001", "Blue widget", "B002", "Red gadget"}));
}

TEST_F(RecordsTool, ImportIntoALookupFileIsTheFileTheStoreWouldSave)
{
    // Large enough to be read in parts on several cores, with a record that
    // is cut to 250 bytes on the way.
    std::string text = "code,name,price\r\n";
    for (int i = 0; i < 40000; ++i)
        text += "P" + std::to_string(i) + ",\"Bolt, hex " + std::to_string(i % 97) + "\"," +
                std::to_string(i % 1000) + ".5\r\n";
    text += "LONG," + std::string(300, 'x') + ",1\r\n";
    dir.write("items.txt", text);
    ASSERT_TRUE(make_directories(dir.file("a")) && make_directories(dir.file("b")));
    const std::pair<std::string, bool> cases[] = {{"", true},
                                                  {" --fields 1,3 --strip-zeroes", false}};
    for (const auto& [options, cuts] : cases) {
        SCOPED_TRACE(options);
        const auto straight = tool("convert " + q("items.txt") + " " + q("a/ITEMS.LKK") + options);
        ASSERT_EQ(straight.status, 0) << straight.err;
        EXPECT_EQ(straight.err.find("note: 1 records were cut") != std::string::npos, cuts)
            << straight.err;
        // The same records through a dump, which the store saves.
        const auto d = tool("dump " + q("items.txt") + options);
        ASSERT_EQ(d.status, 0);
        dir.write("items.json", d.out);
        ASSERT_EQ(tool("convert " + q("items.json") + " " + q("b/ITEMS.LKK")).status, 0);
        EXPECT_EQ(dir.read("a/ITEMS.LKK"), dir.read("b/ITEMS.LKK"));
        EXPECT_EQ(dir.read("a/ITEMS.LKK").substr(4, 6), std::string("RITEMS"));
    }
    // A lookup file that cannot be written is said so before anything is read.
    const auto nowhere = tool("convert " + q("items.txt") + " " + q("missing/ITEMS.LKK"));
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("Error Saving Lookup File!"), std::string::npos) << nowhere.err;
}

} // namespace
} // namespace kovra
