#include "common/directories.h"
#include "platform/ini_file.h"
#include "shell/window_size.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kovra {
namespace {

using test::FreshSettings;

const char* const keys[] = {"P_DIRECT", "D_DIRECT", "L_DIRECT", "S_DIRECT",
                            "R_DIRECT", "U_DIRECT", "C_DIRECT", "M_DIRECT"};

TEST(Directories, DefaultIsTheDocumentsFolder)
{
    FreshSettings fresh;
    EXPECT_EQ(default_directory(), fresh.dir().path() + "/Documents/Kovra Utilities");
    fresh.dir().write("config/user-dirs.dirs", "# xdg\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(default_directory(), fresh.dir().path() + "/Dokumente/Kovra Utilities");
}

TEST(Directories, FirstStartWritesAllEightDefaults)
{
    FreshSettings fresh;
    read_directory_setup();
    const std::string d = default_directory();
    EXPECT_EQ(directories.prog_directory, d);
    EXPECT_EQ(directories.monitor_directory, d);
    std::string expected = "[DIRECT]\n";
    for (const char* k : keys)
        expected += std::string(k) + "=" + d + "\n";
    // [MAIN_WINDOW] waits for the first exit.
    EXPECT_EQ(fresh.ini_text(), expected);
}

TEST(Directories, EmptyProgDirectoryResetsAllEight)
{
    FreshSettings fresh;
    fresh.set_ini_text("[DIRECT]\nP_DIRECT=\nD_DIRECT=/d/\nC_DIRECT=/c/\n[COMM]\nPORT=3\n");
    read_directory_setup();
    EXPECT_EQ(directories.data_directory, default_directory());
    EXPECT_EQ(directories.config_directory, default_directory());
    IniFile& ini = settings_file();
    for (const char* k : keys)
        EXPECT_EQ(ini.get_string("DIRECT", k, "?"), default_directory()) << k;
    EXPECT_EQ(ini.get_int("COMM", "PORT", 0), 3u);
}

TEST(Directories, MissingKeyIsEmptyAndWrittenEmptyAtExit)
{
    FreshSettings fresh;
    fresh.set_ini_text("[DIRECT]\nP_DIRECT=/p/\nL_DIRECT=/l/\n");
    read_directory_setup();
    EXPECT_EQ(directories.prog_directory, "/p/");
    EXPECT_EQ(directories.data_directory, "");
    EXPECT_EQ(directories.lib_directory, "/l/");
    // Nothing was written at start.
    EXPECT_EQ(fresh.ini_text(), "[DIRECT]\nP_DIRECT=/p/\nL_DIRECT=/l/\n");
    write_directory_setup();
    EXPECT_EQ(settings_file().get_string("DIRECT", "D_DIRECT", "?"), "");
}

TEST(Directories, LengthLimitIs254)
{
    FreshSettings fresh;
    const std::string d254 = "/" + std::string(253, 'a');
    fresh.set_ini_text("[DIRECT]\nP_DIRECT=" + d254 + "\nD_DIRECT=" + d254 + "xyz\n");
    read_directory_setup();
    EXPECT_EQ(directories.prog_directory, d254);
    EXPECT_EQ(directories.data_directory, d254);
}

TEST(Directories, RememberKeepsTheClosingSeparator)
{
    std::string buffer;
    remember_directory(buffer, "/data/ORDERS.LKK");
    EXPECT_EQ(buffer, "/data/");
    remember_directory(buffer, "ORDERS.LKK");
    EXPECT_EQ(buffer, "");
}

TEST(MainWindowSize, DefaultsAndStoredValues)
{
    FreshSettings fresh;
    WindowSize s = read_mainwindow_size_values();
    EXPECT_EQ(s.cx, 437);
    EXPECT_EQ(s.cy, 86);
    fresh.set_ini_text("[MAIN_WINDOW]\nCX=600\nCY=200\n");
    s = read_mainwindow_size_values();
    EXPECT_EQ(s.cx, 600);
    EXPECT_EQ(s.cy, 200);
    write_mainwindow_size_values({512, 90});
    EXPECT_EQ(fresh.ini_text(), "[MAIN_WINDOW]\nCX=512\nCY=90\n");
    fresh.set_ini_text("[MAIN_WINDOW]\nCX=junk\n");
    EXPECT_EQ(read_mainwindow_size_values().cx, 0);
}

} // namespace
} // namespace kovra
