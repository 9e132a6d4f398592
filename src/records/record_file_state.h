#pragma once
// What the lookup and data file readers and writers share with the file
// editor: the kind of file, the names recorded inside it, and the places
// where a file is handed to another module or the user is asked to choose.

#include "records/record_import.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

constexpr int data_file_type = 0;
constexpr int lookup_file_type = 1;
// Characters of sys_file_name and data_program_name (9 bytes with the zero).
constexpr std::size_t record_file_name_length = 8;
// Characters of a record in either stored form of a list.
constexpr std::size_t saved_record_max_length = 250;

struct RECORD_FILE_STATE {
    int file_type = data_file_type;
    std::string sys_file_name;     // at most 8 characters
    std::string data_program_name; // data files only; at most 8 characters
};

extern RECORD_FILE_STATE record_file;

// Back to the start value: a data file with both names empty.
void reset_record_file_state();

// The first 8 characters (bytes) of name.
std::string cut_file_name(std::string_view name);

// The file's name without its folder and extension.
std::string base_file_name(const std::string& path);

// The form chosen in "Save Lookup File Choice".
enum class LookupSaveForm { system_file, ascii_file, cancelled };

// The answer until the dialog plugs in: the form the dialog starts with.
LookupSaveForm record_default_save_form();
bool record_default_translate_choice(std::vector<FIELD_DESCRIPTOR>& fd_table,
                                     IMPORT_SWITCHES& switches);

// Where the window plugs in its dialogs (a library or an older-model lookup
// file goes through the readers' hand-over registry, common/hand_over.h). A
// plain function pointers, set before any static initialiser runs;
// reset_record_file_state leaves it alone.
struct RECORD_FILE_HOOKS {
    // "Save Lookup File Choice": the form of a lookup file to save. Until
    // the dialog plugs in, the form the dialog starts with.
    LookupSaveForm (*choose_lookup_save_form)() = &record_default_save_form;
    // "Translate Database File": marks the fields to import and sets the
    // switches; false is Cancel. Until the dialog plugs in, every field
    // with the switches as they stand.
    bool (*translate_database_file)(std::vector<FIELD_DESCRIPTOR>& fd_table,
                                    IMPORT_SWITCHES& switches) = &record_default_translate_choice;
};

extern constinit RECORD_FILE_HOOKS record_file_hooks;

} // namespace kovra
