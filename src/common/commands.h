#pragma once
// Command numbers of the main window, its menu and toolbars as data, and the
// program's string table. The windows build their menus and toolbars from
// these tables, so what the user sees and what the tests check are one thing.

#include <string>
#include <vector>

namespace kovra {

enum Command : int {
    cmd_programming = 101,
    cmd_lookup_file_editor = 102,
    cmd_data_file_editor = 103,
    cmd_librarian = 105,
    cmd_exit = 106,
    cmd_comm_setup = 107,
    cmd_send_file = 108,
    cmd_receive_file = 109,
    cmd_auto_receive = 110,
    cmd_non_portable_mode = 111,
    cmd_keyboard_wedge = 112,
    cmd_portable_communications = 114,
    cmd_other_setup = 115,
    cmd_open_setup = 116,
    cmd_save_setup = 117,
    cmd_reset_setup = 118,
    cmd_code39 = 119,
    cmd_upc = 120,
    cmd_ean = 121,
    cmd_upc_ean_addons = 122,
    cmd_i2of5 = 123,
    cmd_codabar = 124,
    cmd_code128 = 125,
    cmd_code93 = 126,
    cmd_msi_plessey = 127,
    cmd_code11 = 128,
    cmd_termination_char = 129,
    cmd_preamble_postamble = 130,
    cmd_bar_code_edit = 131,
    cmd_bar_code_beeper = 132,
    cmd_laser_ccd = 133,
    cmd_other_bar_code = 134,
    cmd_upgrade_flash = 135,
    cmd_monitor = 136,
    cmd_file_save = 152,
    cmd_file_open = 153,
    cmd_file_new = 154,
    cmd_help_topics = 155,
    cmd_about = 156,
};

// One entry of a menu: a command (text and number), a sub-menu (text and
// children, number 0) or a separator (empty text, number 0, no children).
struct MenuEntry {
    std::string text; // with '&' before the access key
    int command = 0;
    std::vector<MenuEntry> children;
    bool is_separator() const { return text.empty() && command == 0 && children.empty(); }
    bool is_submenu() const { return command == 0 && !children.empty(); }
};

// The main window's menu bar, top-level entries in order.
const std::vector<MenuEntry>& main_menu();

struct ToolbarButton {
    int image = 0;
    int command = 0;
};

// The main window's ten buttons and the four of the document windows.
const std::vector<ToolbarButton>& main_toolbar_buttons();
const std::vector<ToolbarButton>& document_toolbar_buttons();

// The string-table entry with this number, or "" when there is none.
std::string load_string(int id);

// Tooltip text handed to the toolbar for a button: the string-table entry
// keyed by its command, at most 127 characters.
std::string toolbar_tooltip(int command);

} // namespace kovra
