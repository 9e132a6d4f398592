#include "common/app_name.h"
#include "common/center_position.h"
#include "common/commands.h"
#include "common/shell_state.h"

#include <gtest/gtest.h>
#include <set>

namespace kovra {
namespace {

// "text:number" for a command, "text>" for a sub-menu, "-" for a separator,
// depth marked with leading dots.
void flatten(const std::vector<MenuEntry>& menu, int depth, std::vector<std::string>& out)
{
    for (const MenuEntry& e : menu) {
        const std::string dots(static_cast<std::size_t>(depth), '.');
        if (e.is_separator())
            out.push_back(dots + "-");
        else if (e.is_submenu()) {
            out.push_back(dots + e.text + ">");
            flatten(e.children, depth + 1, out);
        } else
            out.push_back(dots + e.text + ":" + std::to_string(e.command));
    }
}

TEST(MainMenu, HasEveryEntryInOrder)
{
    std::vector<std::string> got;
    flatten(main_menu(), 0, got);
    const std::vector<std::string> expected = {
        "&Programming:101",
        "Portable &Setup>",
        ".Bar Codes>",
        "..Code 39:119",
        "..UPC:120",
        "..EAN:121",
        "..UPC/EAN Addons:122",
        "..I 2 of 5:123",
        "..Codabar:124",
        "..Code 128:125",
        "..Code 93:126",
        "..MSI/Plessey:127",
        "..Code 11:128",
        "..Termination Char:129",
        "..Preamble/Postamble:130",
        "..Bar Code Edit:131",
        "..Bar Code Beeper:132",
        "..Laser/CCD Options:133",
        "..Other Bar Code Options:134",
        ".Communications:114",
        ".Laser/CCD Options:133",
        ".Other Setup:115",
        ".-",
        ".Open Setup:116",
        ".Save Setup:117",
        ".Reset Setup:118",
        "&Editor>",
        ".Lookup File:102",
        ".Data File:103",
        "&Librarian:105",
        "&Communications>",
        ".Setup:107",
        ".Send File:108",
        ".Receive File:109",
        ".Auto Receive:110",
        ".Upgrade Flash:135",
        "&Monitor:136",
        "&Help>",
        ".Help Topics:155",
        ".-",
        ".About RurorO:156",
    };
    EXPECT_EQ(got, expected);
}

TEST(Toolbars, ButtonsCarryTheirCommandsAndTooltips)
{
    std::vector<std::pair<int, std::string>> got;
    int image = 0;
    for (const ToolbarButton& b : main_toolbar_buttons()) {
        EXPECT_EQ(b.image, image++);
        got.emplace_back(b.command, toolbar_tooltip(b.command));
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {101, "Programming"},       {102, "Lookup File Editor"},
        {103, "Data File Editor"},  {105, "Librarian"},
        {108, "Send File"},         {109, "Receive File"},
        {110, "Auto Receive File"}, {135, "Upgrade Flash"},
        {136, "Comm Monitor"},      {106, "Exit"},
    };
    EXPECT_EQ(got, expected);

    std::vector<std::pair<int, std::string>> doc;
    for (const ToolbarButton& b : document_toolbar_buttons())
        doc.emplace_back(b.command, toolbar_tooltip(b.command));
    const std::vector<std::pair<int, std::string>> doc_expected = {
        {154, "New"}, {153, "Open"}, {152, "Save"}, {106, "Exit"}};
    EXPECT_EQ(doc, doc_expected);
}

TEST(StringTable, HasNoEntryForOtherNumbers)
{
    for (int id : {0, 104, 107, 111, 137, 151, 155, 156, 999})
        EXPECT_EQ(load_string(id), "") << id;
}

TEST(Titles, NameTheSetupInMemory)
{
    EXPECT_EQ(appName, "Kovra Programmer V1.17");
    EXPECT_EQ(appName.size(), 22u); // 23 bytes with its terminator
    EXPECT_EQ(default_main_title(), "Kovra Programmer V1.17 (Default)");
    EXPECT_EQ(setup_main_title("STORE1.CFK"), "Kovra Programmer V1.17 (STORE1.CFK)");
}

struct CenterCase {
    int w, h, W, H, x, y;
};

TEST(CenterWindow, HalvesTruncateAndSmallScreensAreRaised)
{
    const CenterCase cases[] = {
        {437, 86, 1024, 788, 512 - 218, 394 - 43},
        {437, 87, 1025, 789, 512 - 218, 394 - 43}, // both halves truncated
        {600, 200, 1920, 1100, 660, 450},
        {2000, 1500, 1024, 768, 0, 0},                 // larger than the screen
        {2001, 100, 1024, 768, 1000 - 1000, 384 - 50}, // only W raised
    };
    for (const CenterCase& c : cases) {
        const Point p = center_position(c.w, c.h, c.W, c.H);
        EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
    }
}

} // namespace
} // namespace kovra
