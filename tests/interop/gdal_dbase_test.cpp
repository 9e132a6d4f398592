// dBase tables written by GDAL's ogr2ogr (in Latin-1 and UTF-8, with
// numbers, dates, empty values, blanks around texts), some of their records
// then marked deleted, one without its end mark, one empty and one wide,
// read through kovra-tool and compared with what the dbfread library reads
// from the same files; and the lookup files converted from them, which must
// hold the records the import gives.

#include "common/json.h"
#include "interop_support.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovra {
namespace {

using test::run_command;
using test::shell_quote;

class GdalTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        KOVRA_NEED_PEER(test::have_program("ogr2ogr"), "GDAL's ogr2ogr is needed");
        KOVRA_NEED_PEER(run_command("/usr/bin/python3 -c 'import dbfread'").status == 0,
                        "python3-dbfread is needed");
    }
    // ogr2ogr's table of csv, with its layer creation options.
    void table_from_csv(const std::string& csv, const std::string& name, const std::string& options)
    {
        const auto r =
            run_command("cd " + shell_quote(dir.path()) + " && ogr2ogr -f 'ESRI Shapefile' " +
                        options + " " + shell_quote(name) + " " + shell_quote(csv));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::string q(const std::string& name) const { return shell_quote(dir.file(name)); }
    test::TempDir dir;
};

TEST_F(GdalTables, ReadAsDbfreadReadsThem)
{
    std::string items = "code,name,qty,price,when\n";
    const char* names[] = {"Bolt", "Écrou", "Straße", "  padded  ", "naïve café", ""};
    for (int i = 0; i < 3000; ++i)
        items += "P" + std::to_string(10000 + i) + ",\"" + names[i % 6] + " " +
                 std::to_string(i % 13) + "\"," + std::to_string(i % 500) + "," +
                 std::to_string(i) + ".25," + "2024-0" + std::to_string(1 + i % 9) + "-1" +
                 std::to_string(i % 10) + "\n";
    dir.write("items.csv", items);
    std::string wide = "f0";
    for (int f = 1; f < 40; ++f)
        wide += ",f" + std::to_string(f);
    wide += "\n";
    for (int r = 0; r < 30; ++r) {
        for (int f = 0; f < 40; ++f)
            wide += (f ? "," : "") + std::string(static_cast<std::size_t>((r * 37 + f * 11) % 254),
                                                 static_cast<char>('a' + f % 26));
        wide += "\n";
    }
    dir.write("wide.csv", wide);
    table_from_csv("items.csv", "latin1.dbf", "-lco ENCODING=LATIN1 -oo AUTODETECT_TYPE=YES");
    table_from_csv("items.csv", "utf8.dbf", "-lco ENCODING=UTF-8 -oo AUTODETECT_TYPE=YES");
    table_from_csv("items.csv", "empty.dbf", "-where 'qty < 0' -oo AUTODETECT_TYPE=YES");
    table_from_csv("wide.csv", "wide.dbf", "");

    // Every seventh record marked deleted, as a program deleting rows
    // leaves them; a copy of that without the end mark.
    std::vector<std::uint8_t> t = dir.read_bytes("latin1.dbf");
    ASSERT_GT(t.size(), 32u);
    const std::size_t header = t[8] | (t[9] << 8);
    const std::size_t length = t[10] | (t[11] << 8);
    for (std::size_t at = header; at + length <= t.size(); at += 7 * length)
        t[at] = '*';
    dir.write("deleted.dbf", std::string(t.begin(), t.end()));
    ASSERT_EQ(t.back(), 0x1A);
    dir.write("no_end_mark.dbf", std::string(t.begin(), t.end() - 1));

    const char* tables[] = {"latin1.dbf", "utf8.dbf",    "empty.dbf",
                            "wide.dbf",   "deleted.dbf", "no_end_mark.dbf"};
    std::string list;
    for (const char* table : tables)
        list += " " + q(table);
    const auto compared = run_command(
        "/usr/bin/python3 " +
        shell_quote(std::string(KOVRA_TEST_DATA_DIR) + "/dbase/compare_with_dbfread.py") + " " +
        shell_quote(KOVRA_TOOL_PATH) + list);
    EXPECT_EQ(compared.status, 0) << compared.out << compared.err;

    // A table without records is no lookup file: refused, nothing written.
    for (const char* command : {"dump ", "info "}) {
        const auto r = run_command(shell_quote(KOVRA_TOOL_PATH) + " " + command + q("empty.dbf"));
        EXPECT_EQ(r.status, 1) << command << r.err;
    }
    EXPECT_EQ(
        run_command(shell_quote(KOVRA_TOOL_PATH) + " convert " + q("empty.dbf") + " " + q("E.LKK"))
            .status,
        1);
    EXPECT_FALSE(dir.exists("E.LKK"));

    // The lookup file of each other holds the import's records, cut to 250.
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        if (std::string(table) == "empty.dbf")
            continue;
        const auto imported = run_command(shell_quote(KOVRA_TOOL_PATH) + " dump " + q(table));
        ASSERT_EQ(imported.status, 0) << imported.err;
        ASSERT_EQ(
            run_command(shell_quote(KOVRA_TOOL_PATH) + " convert " + q(table) + " " + q("OUT.LKK"))
                .status,
            0);
        const auto saved = run_command(shell_quote(KOVRA_TOOL_PATH) + " dump " + q("OUT.LKK"));
        ASSERT_EQ(saved.status, 0) << saved.err;
        std::string why;
        const auto a = json_parse(imported.out, &why);
        const auto b = json_parse(saved.out, &why);
        ASSERT_TRUE(a && b) << why;
        std::vector<std::string> want;
        for (const Json& r : a->at("records"))
            want.push_back(json_string_bytes(r).value_or("?").substr(0, 250));
        std::vector<std::string> got;
        for (const Json& r : b->at("records"))
            got.push_back(json_string_bytes(r).value_or("?"));
        EXPECT_EQ(got, want);
    }
}

} // namespace
} // namespace kovra
