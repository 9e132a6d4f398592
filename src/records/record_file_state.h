#pragma once
// What the lookup and data file readers and writers share with the file
// editor: the kind of file, the names recorded inside it, and the places
// where a file is handed to another module or the user is asked to choose.

#include <cstddef>
#include <string>
#include <string_view>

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

// Answers of the hand-overs until their modules plug in.
int record_hand_over_unavailable_library(const std::string& library, std::string& member_path);
int record_hand_over_unavailable_luvan(const std::string& path);
LookupSaveForm record_default_save_form();

// The hand-overs. Plain function pointers, so they are set before any
// static initialiser runs; reset_record_file_state leaves them alone.
struct RECORD_FILE_HOOKS {
    // The library's member chooser ("File Extraction"): on 1 it has copied
    // the chosen member to a new temporary file and put that file's name
    // into member_path (the reader deletes it afterwards); -1 when the user
    // cancelled; 0 until the librarian plugs in.
    int (*extract_library_file)(const std::string& library,
                                std::string& member_path) = &record_hand_over_unavailable_library;
    // The older-model (Luvan) lookup reader: adds the file's records to the
    // store and answers as read_edit_file does; 0 until it plugs in.
    int (*open_luvan_lookup_file)(const std::string& path) = &record_hand_over_unavailable_luvan;
    // "Save Lookup File Choice": the form of a lookup file to save. Until
    // the dialog plugs in, the form the dialog starts with.
    LookupSaveForm (*choose_lookup_save_form)() = &record_default_save_form;
};

extern constinit RECORD_FILE_HOOKS record_file_hooks;

} // namespace kovra
