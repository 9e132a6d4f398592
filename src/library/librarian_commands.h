#pragma once
// The librarian window's commands: New, Open, Save, Exit, Add, Insert and
// Delete with their questions, file dialogs and messages, and the rules
// that enable its buttons. They work on the file list (library_list.h); the
// window shows it afterwards and never decides anything itself.

#include <string>

namespace kovra {

struct LIBRARIAN_BUTTONS {
    bool insert_enabled = false; // "Insert" and "Delete": a file is selected
    bool delete_enabled = false;
    bool save_enabled = false; // "Save" in the menu and on the toolbar
};

LIBRARIAN_BUTTONS librarian_buttons();

// Opening the window: the end marker alone, selected; no library name;
// "Save", "Insert" and "Delete" disabled; nothing changed.
void librarian_opened();

// New: "Create a new library file?"; Yes empties the list. True when it did.
bool librarian_new();

// Open: the file dialog in lib_directory, then the list is rebuilt from the
// library. A library that cannot be read whole shows "Invalid/Corrupt
// Library File!" and keeps the entries found before the fault. Members
// whose files are not in the library's folder are left out of the list, and
// named in "The following files are not in the folder and were left out:
// ..." (caption "Librarian"). True when the list now shows the library.
bool librarian_open();

// The name the save dialog proposes: the bare name of the shown library
// with every blank removed, ".lbk" added when that is not empty and holds
// no ".".
std::string proposed_library_name(const std::string& shown_name);

// Save: the save dialog, ".lbk" when the name has none, the check of every
// listed file, then the write. True when the library was written.
bool librarian_save();

// Exit or closing the window: with unsaved changes asks "Save Library
// Changes?"; true when the window may close (No, or Yes and the library was
// saved), false to keep it open.
bool librarian_exit();

// Add and Insert: refused with "Maximum number of files allowed is 200."
// when the list is full; otherwise the "Add" file dialog, and the chosen
// file goes before the end marker (Add) or the selected entry (Insert).
// True when a file was put into the list.
bool librarian_add();
bool librarian_insert();

// Delete, with its question. True when a file was removed.
bool librarian_delete();

// The list: a new selection, a double click on a line (a file runs Insert,
// the end marker Add), and the Insert and Delete keys. Each returns true
// when the list changed.
void librarian_select(int line);
bool librarian_double_click(int line);
bool librarian_insert_key();
bool librarian_delete_key();

} // namespace kovra
