#pragma once
// The file editor's "&File" commands: New, Open, Save and Exit with their
// questions, file dialogs (started in data_directory, which remembers the
// chosen folder) and messages.
//
// Usage (as the window does, the name boxes handed over as typed):
//   EDITOR_NAMES names{"PARTS", ""};
//   if (editor_open()) show the page from record 1 and the names;
//   editor_save(names);
//   if (editor_exit(names)) close the window;

#include "platform/file_dialogs.h"

#include <string>
#include <vector>

namespace kovra {

// What the name boxes hold: "Data Filename:" or "Lookup Filename:", and
// "Program Name:" (data files only).
struct EDITOR_NAMES {
    std::string file_name;
    std::string program_name;
};

// The open dialog's filters of each kind.
std::vector<FileFilter> editor_open_filters(int file_type);

// New: "Overwrite Current Data?" when there is data; then an empty list,
// no names, nothing changed. False when the user kept the data, or after
// "System out of memory!" (then *store_lost is set: the window closes).
bool editor_new(bool* store_lost = nullptr);

// Open: "Overwrite Current Data?" when there is data, the open dialog, then
// the file read (read_edit_file, with the translate hook for imports). True
// when a file was chosen (the page is then redrawn from record 1 and the
// name boxes from the names); whether it could be read shows in data_exists.
bool editor_open(bool* store_lost = nullptr);

// The name the save dialog proposes: the last file title with ".lkk" or
// ".dat" when it holds no ".".
std::string editor_proposed_name();

// Save: the names from the boxes, the save dialog, the program name rule of
// a data file, write_edit_file and its messages. True when the file was
// written whole.
bool editor_save(const EDITOR_NAMES& names);

// Exit or closing the window: "Save File Changes?" when something changed;
// true when the window may close (No, or Yes and the file was saved).
bool editor_exit(const EDITOR_NAMES& names);

} // namespace kovra
