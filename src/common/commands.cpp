#include "common/commands.h"

#include <map>

namespace kovra {

const std::vector<MenuEntry>& main_menu()
{
    static const std::vector<MenuEntry> menu = {
        {"&Programming", cmd_programming, {}},
        {"Portable &Setup",
         0,
         {
             {"Bar Codes",
              0,
              {
                  {"Code 39", cmd_code39, {}},
                  {"UPC", cmd_upc, {}},
                  {"EAN", cmd_ean, {}},
                  {"UPC/EAN Addons", cmd_upc_ean_addons, {}},
                  {"I 2 of 5", cmd_i2of5, {}},
                  {"Codabar", cmd_codabar, {}},
                  {"Code 128", cmd_code128, {}},
                  {"Code 93", cmd_code93, {}},
                  {"MSI/Plessey", cmd_msi_plessey, {}},
                  {"Code 11", cmd_code11, {}},
                  {"Termination Char", cmd_termination_char, {}},
                  {"Preamble/Postamble", cmd_preamble_postamble, {}},
                  {"Bar Code Edit", cmd_bar_code_edit, {}},
                  {"Bar Code Beeper", cmd_bar_code_beeper, {}},
                  {"Laser/CCD Options", cmd_laser_ccd, {}},
                  {"Other Bar Code Options", cmd_other_bar_code, {}},
              }},
             {"Communications", cmd_portable_communications, {}},
             {"Laser/CCD Options", cmd_laser_ccd, {}},
             {"Other Setup", cmd_other_setup, {}},
             {},
             {"Open Setup", cmd_open_setup, {}},
             {"Save Setup", cmd_save_setup, {}},
             {"Reset Setup", cmd_reset_setup, {}},
         }},
        {"&Editor",
         0,
         {
             {"Lookup File", cmd_lookup_file_editor, {}},
             {"Data File", cmd_data_file_editor, {}},
         }},
        {"&Librarian", cmd_librarian, {}},
        {"&Communications",
         0,
         {
             {"Setup", cmd_comm_setup, {}},
             {"Send File", cmd_send_file, {}},
             {"Receive File", cmd_receive_file, {}},
             {"Auto Receive", cmd_auto_receive, {}},
             {"Upgrade Flash", cmd_upgrade_flash, {}},
         }},
        {"&Monitor", cmd_monitor, {}},
        {"&Help",
         0,
         {
             {"Help Topics", cmd_help_topics, {}},
             {},
             {"About RurorO", cmd_about, {}},
         }},
    };
    return menu;
}

const std::vector<ToolbarButton>& main_toolbar_buttons()
{
    static const std::vector<ToolbarButton> buttons = {
        {0, cmd_programming},  {1, cmd_lookup_file_editor}, {2, cmd_data_file_editor},
        {3, cmd_librarian},    {4, cmd_send_file},          {5, cmd_receive_file},
        {6, cmd_auto_receive}, {7, cmd_upgrade_flash},      {8, cmd_monitor},
        {9, cmd_exit},
    };
    return buttons;
}

const std::vector<ToolbarButton>& document_toolbar_buttons()
{
    static const std::vector<ToolbarButton> buttons = {
        {0, cmd_file_new}, {1, cmd_file_open}, {2, cmd_file_save}, {3, cmd_exit}};
    return buttons;
}

std::string load_string(int id)
{
    static const std::map<int, std::string> table = {
        {101, "Programming"},
        {102, "Lookup File Editor"},
        {103, "Data File Editor"},
        {105, "Librarian"},
        {106, "Exit"},
        {108, "Send File"},
        {109, "Receive File"},
        {110, "Auto Receive File"},
        {135, "Upgrade Flash"},
        {136, "Comm Monitor"},
        {152, "Save"},
        {153, "Open"},
        {154, "New"},
    };
    const auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

std::string toolbar_tooltip(int command)
{
    return load_string(command).substr(0, 127);
}

} // namespace kovra
