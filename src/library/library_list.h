#pragma once
// The librarian's file list: the files a library is made of, in order,
// shown with the end marker after them; and the operations that rebuild it
// from a library, check it and write it as a library.

#include <cstddef>
#include <string>
#include <vector>

namespace kovra {

inline const std::string library_end_marker = "<<END OF LIST>>";
constexpr int max_library_files = 200;

struct LIBRARY_STATE {
    // The listed files: full paths as the user chose them, or bare names
    // (with their extension) for a list rebuilt from a library.
    std::vector<std::string> library_files;
    int library_list_total = 1;     // entries including the end marker
    int library_list_selection = 0; // selected entry, from 0
    // The folder a bare name is found in: that of the library the list was
    // rebuilt from. Empty: the process's current directory.
    std::string list_directory;

    // The librarian window.
    bool file_changed = false; // changed since the last New, Open or successful Save
    std::string library_name;  // shown under "Library Filename"
    bool save_enabled = false; // "Save" of the menu and toolbar
};

extern LIBRARY_STATE library;

// Back to the start value: an empty list (the end marker alone, selected),
// no library name, nothing changed.
void reset_library_state();

// The lines the list shows: every file, then the end marker.
std::vector<std::string> library_list_lines();
// True when the selection is a file, not the end marker.
bool library_file_selected();
int library_file_count();
bool library_list_full();

// Puts name before the end marker and selects it.
void library_list_add(const std::string& name);
// Puts name before the selected entry and selects it.
void library_list_insert(const std::string& name);
// Asks "Delete File from Library?"; on Yes removes the selected file, the
// selection staying at the same index. True when a file was removed.
bool library_list_delete();

// Where a listed name is opened from: a full path as it is, a bare name in
// list_directory.
std::string library_entry_path(const std::string& entry);

// Rebuilds the list from a library. Members whose file is not in the
// library's folder are left out (a name is matched exactly, else ignoring
// case). 1 when the end of the library was reached; 0 when it cannot be
// read, a member has a kind letter other than "I", "R", "S" (upper case),
// a member is cut short or unreachable behind a stated size of 0, or more
// than 200 of its files are at hand. The entries found before stay.
int open_library_file(const std::string& library_file_name);

// Before a library is written: 1 when every listed file exists and is a
// system file whose members are all whole; else 0 after "The file %s not
// found. Could not add to Library!" or "The file %s is not a Valid System
// File!".
int valid_sys_files();

// Writes the listed files, in order, as the library. Each file is read in
// 2,048-byte blocks and contributes its whole members only (zero padding a
// transfer appended is left out); the library is replaced only after every
// file was read, so any failure leaves it as it was. 1 on success, 0 when a
// listed file cannot be read or is not whole, or the library cannot be
// written.
int save_library_file(const std::string& library_file_name);

} // namespace kovra
