// kovra-tool on setup files, through the built program.

#include "common/checksum.h"
#include "common/json.h"
#include "platform/temp_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace kovra {
namespace {

using test::run_command;
using test::shell_quote;

const std::string golden_path = KOVRA_TEST_DATA_DIR "/setup/default.cfk";

std::string golden()
{
    const auto bytes = read_whole_file(golden_path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string tool(const std::string& args)
{
    return shell_quote(KOVRA_TOOL_PATH) + " " + args;
}

class SetupTool : public ::testing::Test {
protected:
    std::string q(const std::string& name) const { return shell_quote(dir_.file(name)); }
    test::TempDir dir_;
};

TEST_F(SetupTool, NewSetupWritesTheDefaultFile)
{
    const auto r = run_command(tool("new setup " + q("D.CFK")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir_.read("D.CFK"), golden());
}

TEST_F(SetupTool, NewNeedsTheKindAndOneOutput)
{
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {Case{"new", "KIND is required"}, Case{"new setup", "OUT is required"},
                          Case{"new program X.PGK", "program not in {setup}"},
                          Case{"new setup a b", "not expected: b"}}) {
        const auto r = run_command(tool(c.args));
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    const auto r = run_command(tool("new setup " + q("missing/D.CFK")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot Save Setup File."), std::string::npos) << r.err;
}

TEST_F(SetupTool, InfoTellsKindSizeAndChecksum)
{
    auto r = run_command(tool("info " + shell_quote(golden_path)));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "kind: setup\nsize: 88 bytes\nstated size: 86\nchecksum: valid\n");

    std::string bad = golden();
    bad[30] ^= 1;
    dir_.write("BAD.CFK", bad);
    r = run_command(tool("info " + q("BAD.CFK")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("checksum: invalid"), std::string::npos);

    dir_.write("PAD.CFK", golden() + std::string(40, '\0'));
    r = run_command(tool("info " + q("PAD.CFK")));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("zero padding: 40 bytes"), std::string::npos);
}

TEST_F(SetupTool, InfoRefusesWhatTheProgramCannotRead)
{
    // Kind "S", the size its byte count names and a sound checksum, yet too
    // short for the 68 options: Open Setup refuses it, so info must not call
    // it a sound setup file.
    std::vector<std::uint8_t> file = {0, 0, 0, 10, 'S', 1, 31, 31, 6, 1};
    append_checksum(file, checksum_whole_file);
    dir_.write("SHORT.CFK", std::string(file.begin(), file.end()));
    const auto r = run_command(tool("info " + q("SHORT.CFK")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("checksum: valid"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("too short"), std::string::npos) << r.err;
}

TEST_F(SetupTool, DumpShowsEveryOptionByNameAndTextsInTheNotation)
{
    // Start and end texts are bytes in the file and come out in the notation;
    // a preamble is held as typed and comes out as typed.
    dir_.write("IN.json", R"({"kind": "setup", "C39FLAGS": 225, "FLOW_CONTROL": 1,
        "PREAMBLEB": "/0D", "SOT_TEXT": "A/0D//"})");
    ASSERT_EQ(run_command(tool("convert " + q("IN.json") + " " + q("S.CFK"))).status, 0);
    const std::string file = dir_.read("S.CFK");
    EXPECT_EQ(static_cast<unsigned char>(file[5]), 225);
    EXPECT_EQ(file[69], 1);
    EXPECT_EQ(file.substr(73, 4), std::string("/0D\0", 4));

    const auto r = run_command(tool("dump " + q("S.CFK")));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = json_parse(r.out);
    ASSERT_TRUE(json);
    EXPECT_EQ(json_str(*json, "kind"), "setup");
    EXPECT_EQ(json->size(), 1u + 68u + 6u);
    EXPECT_EQ(json_int(*json, "C39FLAGS", 0, 255), 225);
    EXPECT_EQ(json_int(*json, "FLOW_CONTROL", 0, 255), 1);
    EXPECT_EQ(json_int(*json, "lcd_contrast", 0, 255), 50);
    EXPECT_EQ(json_int(*json, "REREAD", 0, 255), 0);
    EXPECT_EQ(json_str(*json, "PREAMBLEB"), "/0D");
    EXPECT_EQ(json_str(*json, "SOT_TEXT"), "A/0D//");
    EXPECT_EQ(json_str(*json, "MODEMINIT"), "AT&F&C1");
    // The options follow the file order, FLOW_CONTROL after lcd_contrast.
    EXPECT_EQ(std::next(json->begin(), 1).key(), "C39FLAGS");
    EXPECT_EQ(std::next(json->begin(), 64).key(), "lcd_contrast");
    EXPECT_EQ(std::next(json->begin(), 65).key(), "FLOW_CONTROL");
}

TEST_F(SetupTool, DumpThenConvertGivesBackTheFileByteForByte)
{
    // Laid out by hand: every option off its default with the flag bits no
    // dialog shows, raw bytes in the texts held as typed, every byte value
    // in the start text.
    std::vector<std::uint8_t> file(73, 0);
    file[4] = 'S';
    for (std::size_t i = 5; i < 73; ++i)
        file[i] = static_cast<std::uint8_t>(0xFF - i);
    std::string sot;
    for (int b = 1; b <= 250; ++b)
        sot.push_back(static_cast<char>(b));
    const std::string texts[] = {
        std::string("\x01\x7F\xFF/x", 5), "POST", "555 0100", "AT/0D&", sot,
        std::string("\xFF\xFE", 2)};
    for (const std::string& t : texts) {
        file.insert(file.end(), t.begin(), t.end());
        file.push_back(0);
    }
    const auto L = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i)
        file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(L >> (24 - 8 * i));
    append_checksum(file, checksum_whole_file);
    dir_.write("ORIGINAL.CFK", file);
    const std::string original = dir_.read("ORIGINAL.CFK");

    auto r = run_command(tool("dump " + q("ORIGINAL.CFK")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    dir_.write("DUMP.json", r.out);
    r = run_command(tool("convert " + q("DUMP.json") + " " + q("BACK.CFK")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir_.read("BACK.CFK"), original);

    // A setup file converted to a setup file is the same file.
    r = run_command(tool("convert " + q("ORIGINAL.CFK") + " " + q("COPY.CFK")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir_.read("COPY.CFK"), original);
}

TEST_F(SetupTool, DumpOfABadChecksumShowsTheValuesAndFails)
{
    std::string bad = golden();
    bad[18] = 4; // BTERM
    dir_.write("BAD.CFK", bad);
    const auto r = run_command(tool("dump " + q("BAD.CFK")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Invalid Checksum in Setup File!"), std::string::npos) << r.err;
    const auto json = json_parse(r.out);
    ASSERT_TRUE(json);
    EXPECT_EQ(json_int(*json, "BTERM", 0, 255), 4);
}

TEST_F(SetupTool, DumpOfAPaddedFileNotesWhatConvertDrops)
{
    dir_.write("PAD.CFK", golden() + std::string(128, '\0'));
    const auto r = run_command(tool("dump " + q("PAD.CFK")));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("zero padding"), std::string::npos) << r.err;
}

TEST_F(SetupTool, ConvertRefusesWhatTheReaderRefuses)
{
    struct Case {
        const char* what;
        std::string input;
        std::string message;
    };
    std::string bad_crc = golden();
    bad_crc[40] ^= 2;
    std::string program = golden();
    program[4] = 'I';
    const Case cases[] = {
        {"bad checksum", bad_crc, "Invalid Checksum in Setup File!"},
        {"program file", program, "Not a Valid Setup File!"},
        {"bad json", "{\"kind\": \"setup\",", "IN"},
        {"other kind", R"({"kind": "program"})", "\"kind\" must be \"setup\""},
        {"unknown key", R"({"kind": "setup", "C39FLAG": 1})", "unknown key \"C39FLAG\""},
        {"out of range", R"({"BTERM": 256})", "BTERM: a whole number from 0 to 255"},
        {"fraction", R"({"BTERM": 1.5})", "BTERM: a whole number from 0 to 255"},
        {"text as number", R"({"PHONENUM": 5})", "PHONENUM: a text is needed"},
        {"too long", R"({"PHONENUM": "012345678901234567890123456789"})",
         "PHONENUM: longer than 29 bytes"},
        {"too long decoded", "{\"SOT_TEXT\": \"" + std::string(251, 'x') + "\"}",
         "SOT_TEXT: longer than 250 bytes"},
    };
    for (const Case& c : cases) {
        dir_.write("IN", c.input);
        const auto r = run_command(tool("convert " + q("IN") + " " + q("OUT.CFK")));
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_FALSE(dir_.exists("OUT.CFK")) << c.what;
    }
}

TEST_F(SetupTool, ConvertAcceptsAPartialJsonOverTheDefaults)
{
    dir_.write("IN.json", R"({"BAUDRATEX": 8, "PHONENUM": "5551234"})");
    ASSERT_EQ(run_command(tool("convert " + q("IN.json") + " " + q("OUT.CFK"))).status, 0);
    std::string expected = golden();
    const std::string out = dir_.read("OUT.CFK");
    ASSERT_EQ(out.size(), expected.size() + 7);
    EXPECT_EQ(static_cast<int>(out[58]), 8);
    EXPECT_EQ(out.substr(75, 8), std::string("5551234\0", 8));
}

} // namespace
} // namespace kovra
