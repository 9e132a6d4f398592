#include "common/app_name.h"
#include "common/center_position.h"
#include "common/commands.h"
#include "common/shell_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace kovra {
namespace {

// Every entry of a menu, sub-menus included, with the menu it is in.
void walk(const std::vector<MenuEntry>& menu,
          const std::function<void(const std::vector<MenuEntry>&, const MenuEntry&)>& visit)
{
    for (const MenuEntry& e : menu) {
        visit(menu, e);
        if (e.is_submenu())
            walk(e.children, visit);
    }
}

// The texts and their order are what the main window shows; its window
// test carries them. Here: the rules a table edit could break unseen.
TEST(MainMenu, EachCommandHasOneEntryAndEachMenuDistinctAccessKeys)
{
    std::map<int, int> entries_of;
    walk(main_menu(), [&](const std::vector<MenuEntry>&, const MenuEntry& e) {
        if (!e.is_separator() && !e.is_submenu()) {
            EXPECT_NE(e.command, 0) << e.text;
            EXPECT_TRUE(e.children.empty()) << e.text;
            ++entries_of[e.command];
        }
    });
    for (const auto& [command, count] : entries_of)
        // Laser/CCD Options is offered under Bar Codes and beside it.
        EXPECT_EQ(count, command == 133 ? 2 : 1) << command;

    const auto keys_of = [](const std::vector<MenuEntry>& menu) {
        std::vector<char> keys;
        for (const MenuEntry& e : menu) {
            const auto amp = e.text.find('&');
            if (amp != std::string::npos && amp + 1 < e.text.size())
                keys.push_back(static_cast<char>(std::tolower(e.text[amp + 1])));
        }
        return keys;
    };
    std::vector<const std::vector<MenuEntry>*> menus = {&main_menu()};
    walk(main_menu(), [&](const std::vector<MenuEntry>&, const MenuEntry& e) {
        if (e.is_submenu())
            menus.push_back(&e.children);
    });
    for (const auto* menu : menus) {
        std::vector<char> keys = keys_of(*menu);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end())
            << "two entries share an access key in the menu of " << menu->front().text;
        // A separator only between entries.
        EXPECT_FALSE(menu->front().is_separator());
        EXPECT_FALSE(menu->back().is_separator());
    }
}

// The commands and tooltips are what the main window's toolbar shows; its
// window test carries them. Each button has its own picture, in order.
TEST(Toolbars, EachButtonHasItsOwnImageInOrder)
{
    int image = 0;
    for (const ToolbarButton& b : main_toolbar_buttons())
        EXPECT_EQ(b.image, image++) << b.command;
    image = 0;
    for (const ToolbarButton& b : document_toolbar_buttons())
        EXPECT_EQ(b.image, image++) << b.command;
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
