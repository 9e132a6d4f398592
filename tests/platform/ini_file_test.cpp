#include "platform/ini_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::TempDir;

TEST(IniFile, ReadsByProfileRules)
{
    TempDir dir;
    dir.write("a.ini", "; settings\n"
                       "[Main_Window]\n"
                       "cx = 600 \n"
                       "CY=200px\n"
                       "BAD=px200\n"
                       "HUGE=99999999999999\n"
                       "[direct]\r\n"
                       "P_DIRECT=\"/home/u/My Files\"\r\n"
                       "EMPTY=\n");
    IniFile ini(dir.file("a.ini"));
    EXPECT_EQ(ini.get_int("MAIN_WINDOW", "CX", 1), 600u);
    EXPECT_EQ(ini.get_int("MAIN_WINDOW", "CY", 1), 200u); // leading digits
    EXPECT_EQ(ini.get_int("MAIN_WINDOW", "BAD", 1), 0u);  // no digits: 0
    EXPECT_EQ(ini.get_int("MAIN_WINDOW", "HUGE", 1), 4294967295u);
    EXPECT_EQ(ini.get_int("MAIN_WINDOW", "MISSING", 86), 86u);
    EXPECT_EQ(ini.get_int("NOWHERE", "CX", 437), 437u);
    EXPECT_EQ(ini.get_string("DIRECT", "p_direct", "d"), "/home/u/My Files");
    EXPECT_EQ(ini.get_string("DIRECT", "EMPTY", "d"), "");
    EXPECT_EQ(ini.get_string("DIRECT", "MISSING", "dflt"), "dflt");
    // Cut to capacity - 1, as into a fixed buffer.
    EXPECT_EQ(ini.get_string("DIRECT", "P_DIRECT", "", 5), "/hom");
}

TEST(IniFile, KeysOfASection)
{
    TempDir dir;
    dir.write("a.ini", "[COMM]\nPORT=2\n[ports]\n; a comment\nCOM3=/dev/ttyUSB0\n\n"
                       "com1 = /dev/ttyS1\nCOM3=/dev/other\nnot a key\n[PORTS]\nCOM9=x\n");
    IniFile ini(dir.file("a.ini"));
    // Only the first section of a name counts, and a key once, as reads do.
    EXPECT_EQ(ini.keys("PORTS"), (std::vector<std::string>{"COM3", "com1"}));
    EXPECT_EQ(ini.keys("comm"), std::vector<std::string>{"PORT"});
    EXPECT_TRUE(ini.keys("MONITOR").empty());
    EXPECT_TRUE(IniFile(dir.file("none.ini")).keys("PORTS").empty());
}

TEST(IniFile, MissingOrUnreadableFileGivesDefaults)
{
    TempDir dir;
    IniFile missing(dir.file("none.ini"));
    EXPECT_EQ(missing.get_int("A", "B", 9), 9u);
    EXPECT_EQ(missing.get_string("A", "B", "x"), "x");
    // A folder where the file should be: unreadable, defaults, and a write
    // fails without harm.
    dir.write("dir.ini/inner", "x");
    IniFile folder(dir.file("dir.ini"));
    EXPECT_EQ(folder.get_int("A", "B", 3), 3u);
    EXPECT_FALSE(folder.write_string("A", "B", "1"));
    EXPECT_EQ(dir.read("dir.ini/inner"), "x");
}

TEST(IniFile, JunkGivesDefaultsAndSurvivesAWrite)
{
    TempDir dir;
    const std::string junk("\x01\x02 ]] [[ ==\n\xff\xfe=\n[\n=value\n", 26);
    dir.write("j.ini", junk);
    IniFile ini(dir.file("j.ini"));
    EXPECT_EQ(ini.get_int("MAIN_WINDOW", "CX", 437), 437u);
    ASSERT_TRUE(ini.write_int("MAIN_WINDOW", "CX", 500));
    EXPECT_EQ(ini.get_int("MAIN_WINDOW", "CX", 437), 500u);
    EXPECT_EQ(dir.read("j.ini").substr(0, junk.size()), junk);
}

TEST(IniFile, WritesKeepEverythingElse)
{
    TempDir dir;
    dir.write("k.ini", "; my comment\n"
                       "[COMM]\n"
                       "PORT=2\n"
                       "\n"
                       "[Direct]\n"
                       "p_direct=/old\n"
                       "; keep me\n"
                       "\n"
                       "[OTHER]\n"
                       "X=1\n");
    IniFile ini(dir.file("k.ini"));
    ASSERT_TRUE(ini.write_string("DIRECT", "P_DIRECT", "/new"));
    ASSERT_TRUE(ini.write_string("DIRECT", "D_DIRECT", "/data/"));
    ASSERT_TRUE(ini.write_string("MAIN_WINDOW", "CX", "437"));
    EXPECT_EQ(dir.read("k.ini"), "; my comment\n"
                                 "[COMM]\n"
                                 "PORT=2\n"
                                 "\n"
                                 "[Direct]\n"
                                 "P_DIRECT=/new\n"
                                 "; keep me\n"
                                 "D_DIRECT=/data/\n"
                                 "\n"
                                 "[OTHER]\n"
                                 "X=1\n"
                                 "[MAIN_WINDOW]\n"
                                 "CX=437\n");
}

// Folder names on Linux may hold line breaks; a value written must stay one
// line, or the rest of it would read as keys and sections of their own.
TEST(IniFile, ValueWithALineBreakStaysOneLine)
{
    TempDir dir;
    IniFile ini(dir.file("n.ini"));
    ASSERT_TRUE(ini.write_string("DIRECT", "P_DIRECT", "/a\n[COMM]\nPORT=4"));
    ASSERT_TRUE(ini.write_string("DIRECT", "D_DIRECT", "/b\r\nX=1"));
    EXPECT_EQ(ini.get_int("COMM", "PORT", 1), 1u);
    EXPECT_EQ(ini.get_string("DIRECT", "X", "none"), "none");
    EXPECT_EQ(dir.read("n.ini"), "[DIRECT]\nP_DIRECT=/a\nD_DIRECT=/b\n");
}

TEST(IniFile, CreatesTheFileAndItsFolder)
{
    TempDir dir;
    IniFile ini(dir.file("sub/dir/RURORO.INI"));
    ASSERT_TRUE(ini.write_string("DIRECT", "P_DIRECT", "/p"));
    EXPECT_EQ(dir.read("sub/dir/RURORO.INI"), "[DIRECT]\nP_DIRECT=/p\n");
}

} // namespace
} // namespace kovra
