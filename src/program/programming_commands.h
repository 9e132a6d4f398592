#pragma once
// The programming window's commands on the program as a whole: opening the
// window, New, Open and Save, with their own questions, file dialogs and
// the nine-character name rule. The question about unsaved changes before
// New, Open and Exit is the document-window flow's (widgets/document_flow.h).
// The window shows the model afterwards; these functions never touch a
// widget.

#include <string>

namespace kovra {

// The boxes of the window that reach the model only when it is saved.
struct ProgramBoxes {
    std::string sof_text;  // notation, as shown
    std::string eof_text;  // notation, as shown
    std::string sof_delay; // digits
    std::string eof_delay; // digits
};

inline const std::string invalid_program_message = "Invalid/Corrupt Program File!";
inline const std::string invalid_program_caption = "Invalid/Corrupt";

// The model of a freshly opened window and of New: empty, kind "I", the
// switches "Allow Append To End Of File" on and "Auto Alpha Switch" on,
// first line selected, nothing changed.
void start_empty_program();

// Opening the window: start_empty_program after init_programming.
void programming_window_opened();

// New: asks "Create a new program file?" and on Yes empties the program.
// True when the program was replaced. The window asks about unsaved
// changes first.
bool programming_new();

struct OpenOutcome {
    bool released = false; // the previous program is gone; redraw everything
    int result = 0;        // what the reader answered (1 success)
};

// Open: offers the file dialog (skipped for a start-up file name, which is
// used once and then forgotten), empties the program, applies the name
// rule (the dialog again when the name is too long) and reads the file.
// The window asks ask_to_keep_changes first.
// A result other than 1 and -1 is reported as an invalid program, and the
// model is emptied again so that no half-read program is left on show.
OpenOutcome programming_open(std::string startup_file = std::string());

// The start-up file the command line names, if any; clears the command
// line flag. Empty when the program was not started with one.
std::string take_startup_program_file();

// Save: the file dialog with the name proposed from title, the ".pgk"
// extension, the name rule (a name with nothing before its extension is
// refused with a beep and the dialog again), the program name in upper case
// (title gets it),
// the boxes into the model, and the save itself. True when the file was
// written (file_changed then cleared); title changes whenever a name was
// accepted, even when the save is then refused.
bool programming_save(std::string& title, const ProgramBoxes& boxes);

} // namespace kovra
