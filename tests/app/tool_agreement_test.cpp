// kovra-tool's file commands agree on every file: what info calls valid,
// dump prints and convert writes; what info calls invalid, every command
// refuses, and convert leaves an existing output as it was. An import that
// stops part-way is "partial" (exit status 3) for each of them.
// Also the inputs that must never hang or fill the memory: FIFOs, and a
// large sparse file.

#include "common/json.h"
#include "convert/luvan_builder.h"
#include "tool_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace kovra {
namespace {

using test::Bytes;
using test::operator+;

// The lookup file PARTS with the records abc, hello world and an empty one.
const Bytes parts_file = {0x00, 0x00, 0x00, 0x2D, 0x52, 0x50, 0x41, 0x52, 0x54, 0x53, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x83, 0xAE, 0xFF, 0x28,
                          0x03, 0x61, 0x62, 0x63, 0xFF, 0x66, 0x0B, 0x68, 0x65, 0x6C, 0x6C, 0x6F,
                          0x20, 0x77, 0x6F, 0x72, 0x6C, 0x64, 0xFF, 0xFF, 0x00};

// A program TEST with one field, checksum sound.
const Bytes test_program = {
    0x00, 0x00, 0x00, 0x3B, 0x49, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x54, 0x45, 0x53, 0x54, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0xDA, 0x44, 0x00,
    0x00, 0x00, 0x13, 0xFA, 0x01, 0x42, 0x56, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41,
    0x00, 0x00, 0x00, 0x00, 0x0D, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x27, 0xCD};

Bytes with(Bytes b, std::size_t at, std::uint8_t value)
{
    b.at(at) = value;
    return b;
}

Bytes prefix(const Bytes& b, std::size_t n)
{
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A dBase table with one field NAME of width 5 and the given records.
Bytes dbase_table(const std::vector<std::string>& records)
{
    Bytes b(32, 0);
    b[0] = 3;
    b[4] = static_cast<std::uint8_t>(records.size());
    b[8] = 65; // header: 32 + one descriptor + the terminator
    b[10] = 6; // the deletion flag and the field
    Bytes field(32, 0);
    const std::string name = "NAME";
    std::copy(name.begin(), name.end(), field.begin());
    field[11] = 'C';
    field[16] = 5;
    b = b + field + Bytes{0x0D};
    for (const std::string& r : records)
        b = b + text(" " + (r + "     ").substr(0, 5));
    return b + Bytes{0x1A};
}

Bytes older_lookup(const Bytes& records)
{
    return test::luvan_file(test::single('R'),
                            test::plain("PARTS") + Bytes{0xFD} + records + Bytes{0xFF});
}

std::string utf16(const std::string& s)
{
    std::string out = "\xFF\xFE";
    for (const char c : s) {
        out += c;
        out += '\0';
    }
    return out;
}

class ToolAgreement : public test::ToolTest {};

TEST_F(ToolAgreement, InfoDumpCheckAndConvertAgreeOnEveryKindAndRefusal)
{
    ASSERT_EQ(tool("new setup " + q("DEFAULT.CFK")).status, 0);
    const Bytes setup = dir.read_bytes("DEFAULT.CFK");
    ASSERT_GT(setup.size(), 30u);
    const std::string long_line(1100, 'x');

    struct Case {
        const char* name; // the file's name, which gives convert's output kind
        Bytes bytes;
        int status;          // of info, dump, check and convert alike
        const char* out;     // convert's output, "" for a kind convert does not write
        bool records = true; // a lookup, data or import file
    };
    const std::vector<Case> cases = {
        {"PARTS.LKK", parts_file, 0, "OUT.LKK"},
        {"EMPTY.LKK", {}, 1, "OUT.LKK"}, // made below: the 22-byte file
        {"MORE.LKK", with(parts_file, 19, 4), 1, "OUT.LKK"},
        {"CUT.LKK", prefix(parts_file, 30), 1, "OUT.LKK"},
        {"SUM.LKK", with(parts_file, 26, 'B'), 1, "OUT.LKK"},
        {"PARTS_A.LKK", text("L\r\nPARTS\r\n\r\nabc\r\n"), 0, "OUT.LKK"},
        {"EMPTY_A.LKK", text("L\r\nPARTS\r\n\r\n"), 1, "OUT.LKK"},
        {"LONG_A.LKK", text("L\r\nNINECHARS\r\n\r\nabc\r\n"), 1, "OUT.LKK"},
        {"ORDERS.DAT", text("D\r\nORDERS\r\nTAKE\r\n1\r\n"), 0, "OUT.DAT"},
        {"NONE.DAT", text("D\r\nORDERS\r\nTAKE\r\n"), 1, "OUT.DAT"},
        {"PARTS.LKP", older_lookup(test::plain("abc")), 0, "OUT.LKK"},
        {"NONE.LKP", older_lookup({}), 1, "OUT.LKK"},
        {"FRAME.LKP", with(older_lookup(test::plain("abc")), 0, 0x40), 1, "OUT.LKK"},
        {"SHOP.XMT",
         test::luvan_file(test::single('X'), test::plain("GO") + test::single('4') +
                                                 test::empty_text() + test::single('0')),
         1, "OUT.CFK", false},
        {"TEST.PGK", test_program, 0, "OUT.PGK", false},
        {"CUT.PGK", prefix(test_program, 40), 1, "OUT.PGK", false},
        {"SUM.PGK", with(test_program, 60, 0xCE), 1, "OUT.PGK", false},
        {"SHOP.CFK", setup, 0, "OUT.CFK", false},
        {"CUT.CFK", prefix(setup, 30), 1, "OUT.CFK", false},
        {"SUM.CFK", with(setup, setup.size() - 1, setup.back() ^ 1), 1, "OUT.CFK", false},
        {"ITEMS.DBF", dbase_table({"ab", "cd"}), 0, "OUT.LKK"},
        {"NONE.DBF", dbase_table({}), 1, "OUT.LKK"},
        {"CUT.DBF", prefix(dbase_table({"ab"}), 40), 1, "OUT.LKK"},
        {"ITEMS.TXT", text("a,b\r\nc,d\r\n"), 0, "OUT.LKK"},
        {"EMPTY.TXT", text(""), 1, "OUT.LKK"},
        {"BLANK.TXT", text("\r\n   \r\n"), 1, "OUT.LKK"},
        {"BELL.TXT", text("a\a,b\f\r\nc,d\r\n"), 0, "OUT.LKK"},
        {"WIDE.TXT", text(utf16("a,b\r\nc,d\r\n")), 0, "OUT.LKK"},
        {"LONG.TXT", text("a,b\r\n" + long_line + "\r\nc,d\r\n"), 3, "OUT.LKK"},
        {"ENDS.TXT", text("a,b\r\nc,d\r\n   \r\n"), 3, "OUT.LKK"},
        {"BOTH.LBK", parts_file + test_program, 0, "", false},
        {"BAD.LBK", parts_file + test_program + Bytes{0, 0, 0, 9, 'X', '1', '2', '3', '4'}, 1, "",
         false},
    };
    // The editor's empty list saved: the 22-byte file, with a sound checksum.
    dir.write("empty.json", std::string(R"({"kind": "lookup", "records": []})"));
    ASSERT_EQ(tool("convert " + q("empty.json") + " " + q("EMPTY.LKK")).status, 0);
    ASSERT_EQ(dir.read_bytes("EMPTY.LKK").size(), 22u);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty() || std::string(c.name) != "EMPTY.LKK")
            dir.write(c.name, c.bytes);
        for (const char* command : {"info", "dump", "check"}) {
            const auto r = tool(std::string(command) + " " + q(c.name));
            EXPECT_EQ(r.status, c.status) << command << "\n" << r.out << r.err;
            // A refused lookup, data or import file is not dumped (a
            // program's or setup's dump shows what was read, with status 1).
            if (std::string(command) == "dump" && c.status == 1 && c.records) {
                EXPECT_EQ(r.out, "") << "a refused file is not dumped";
            }
            // A refusal or a partial read says why (the importer is silent
            // only on a dBase table cut inside its field descriptors); check
            // says it with its verdict.
            if (c.status != 0 && std::string(c.name) != "CUT.DBF") {
                EXPECT_NE(std::string(command) == "dump" ? r.err : r.out + r.err, "") << command;
            }
        }
        if (*c.out == 0)
            continue;
        const std::string old = "the output's old content";
        dir.write(c.out, old);
        const auto r = tool("convert " + q(c.name) + " " + q(c.out));
        EXPECT_EQ(r.status, c.status) << "convert\n" << r.err;
        if (c.status == 1) {
            EXPECT_EQ(dir.read(c.out), old) << "a refused file must not be written";
        } else {
            EXPECT_NE(dir.read(c.out), old);
            // What convert wrote is itself sound.
            EXPECT_EQ(tool("info " + q(c.out)).status, 0);
        }
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(e.path().filename().string().front(), '.')
                << "temporary file left: " << e.path();
    }
}

TEST_F(ToolAgreement, PartialImportWritesWhatItKeptAndSaysHowMany)
{
    dir.write("long.txt", "a,b\r\n" + std::string(1100, 'x') + "\r\nc,d\r\n");
    auto r = tool("convert " + q("long.txt") + " " + q("LONG.LKK"));
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("ASCII file contains lines greater than 1024 chars long"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("kept the 2 records"), std::string::npos) << r.err;
    r = tool("dump " + q("LONG.LKK"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"records\": [\n    \"a\",\n    \"b\"\n  ]"), std::string::npos) << r.out;

    r = tool("--help");
    EXPECT_NE(r.out.find("3 an import that stopped part-way"), std::string::npos) << r.out;
}

TEST_F(ToolAgreement, ControlBytesAreRemovedAsTheImportRemovesThem)
{
    struct Case {
        std::string bytes;
        const char* records;
    };
    const Case cases[] = {
        {"a\a,b\f\r\nc,d\r\n", R"(["a", "b", "c", "d"])"},
        {utf16("x,y\r\nz,w\r\n"), R"(["x", "y", "z", "w"])"},
        {std::string("pp\0q,r\r\n", 8), R"(["ppq", "r"])"},
    };
    for (const Case& c : cases) {
        dir.write("in.txt", c.bytes);
        const auto r = tool("convert " + q("in.txt") + " " + q("IN.LKK"));
        ASSERT_EQ(r.status, 0) << r.err;
        const auto d = tool("dump " + q("IN.LKK"));
        const auto json = json_parse(d.out);
        ASSERT_TRUE(json) << d.out;
        EXPECT_EQ(json->at("records"), json_parse(c.records).value()) << d.out;
    }
}

TEST_F(ToolAgreement, ANameEndsAtItsFirstZeroInEveryForm)
{
    dir.write("NUL_A.LKK", std::string("L\r\nAB\0CD\r\n\r\nrec\r\n", 17));
    ASSERT_EQ(tool("convert " + q("NUL_A.LKK") + " " + q("SYS.LKK")).status, 0);
    ASSERT_EQ(tool("convert " + q("SYS.LKK") + " " + q("BACK.LKK") + " --ascii").status, 0);
    EXPECT_EQ(dir.read("BACK.LKK"), "L\r\nAB\r\n\r\nrec\r\n");
    for (const char* f : {"NUL_A.LKK", "SYS.LKK", "BACK.LKK"}) {
        const auto r = tool("info " + q(f));
        EXPECT_NE(r.out.find("name: AB\n"), std::string::npos) << f << "\n" << r.out;
    }
}

TEST_F(ToolAgreement, JsonRefusesWhatItCannotHoldWithTheReason)
{
    struct Case {
        const char* name;
        std::string json;
        const char* reason;
    };
    const Case cases[] = {
        {"R.LKK", R"({"kind": "lookup", "records": ["ok", ")" + std::string(1023, 'x') + R"("]})",
         "records[1]: a record of 1023 characters is too long (at most 1022)"},
        {"S.CFK", R"({"kind": "setup", "SOT_TEXT": "abc/ZZdef"})",
         "SOT_TEXT: character 4: a slash stands for a byte"},
    };
    for (const Case& c : cases) {
        dir.write("in.json", c.json);
        const auto r = tool("convert " + q("in.json") + " " + q(c.name));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_FALSE(dir.exists(c.name));
    }
}

TEST_F(ToolAgreement, LibraryListShowsNamesInTheNotation)
{
    // A lookup member named "A B" with a BEL: one word, no control byte.
    Bytes member = parts_file;
    member[5] = 'A';
    member[6] = ' ';
    member[7] = 'B';
    member[8] = 0x07;
    member[9] = '/';
    dir.write("ODD.LBK", member + test_program);
    const auto r = tool("library list " + q("ODD.LBK"));
    EXPECT_EQ(r.out, "1 lookup A/20B/07// 0 45\n2 program TEST 45 61\n") << r.out << r.err;
}

// A command that hangs fails the test by the bound instead of blocking it.
test::CommandResult bounded(const std::string& command)
{
    return test::run_command("timeout 20 " + command + " </dev/null");
}

TEST_F(ToolAgreement, FifosAreRefusedAtOnceNeverWaitedOn)
{
    ASSERT_EQ(::mkfifo(dir.file("pipe.lkk").c_str(), 0600), 0);
    const std::string tool_path = test::shell_quote(KOVRA_TOOL_PATH);
    for (const std::string& args :
         {"info " + q("pipe.lkk"), "dump " + q("pipe.lkk"), "check " + q("pipe.lkk"),
          "convert " + q("pipe.lkk") + " " + q("OUT.LKK"), "library list " + q("pipe.lkk")}) {
        const auto r = bounded(tool_path + " " + args);
        EXPECT_EQ(r.status, 1) << args << "\n" << r.err;
        EXPECT_NE(r.err.find("cannot read"), std::string::npos) << args << "\n" << r.err;
    }
    EXPECT_FALSE(dir.exists("OUT.LKK"));
}

// Runs a shell command and gives its exit status and the largest resident
// size that it or a process it started reached, in KiB (a forked child runs
// it, so that no earlier command of this test counts).
std::pair<int, long> status_and_peak_kib(const std::string& command)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {-1, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int status = std::system(command.c_str());
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const long result[2] = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
        (void)!::write(fds[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(fds[1]);
    long result[2] = {-1, -1};
    const bool read = ::read(fds[0], result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return read ? std::make_pair(static_cast<int>(result[0]), result[1]) : std::make_pair(-1, -1L);
}

TEST_F(ToolAgreement, ALargeSparseFileIsNotReadWhole)
{
    // 160 MiB of zeros: no kind but text takes it (the import reads it in
    // blocks and finds nothing), and as a library it is padding alone.
    // Read whole, it would take more memory than the bound here.
    const std::string path = dir.file("big.lkk");
    dir.write("big.lkk", std::string());
    ASSERT_EQ(::truncate(path.c_str(), 160LL << 20), 0);
    const std::string tool_path = test::shell_quote(KOVRA_TOOL_PATH);
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {{"info " + q("big.lkk"), 1},
                          {"dump " + q("big.lkk"), 1},
                          {"convert " + q("big.lkk") + " " + q("OUT.LKK"), 1},
                          {"library list " + q("big.lkk"), 0}};
    for (const Case& c : cases) {
        const auto [status, peak] = status_and_peak_kib("timeout 20 " + tool_path + " " + c.args +
                                                        " </dev/null >/dev/null 2>&1");
        EXPECT_EQ(status, c.status) << c.args;
        EXPECT_GT(peak, 0) << c.args;
        EXPECT_LT(peak, 128 * 1024) << c.args;
    }
    EXPECT_FALSE(dir.exists("OUT.LKK"));
}

} // namespace
} // namespace kovra
