#pragma once
// The file editor's behaviour: a page of 13 record lines over the record
// list store, the scroll bar, the keys of a record line, and Add, Insert and
// Delete. The window shows what these functions answer and never decides
// anything itself; the repeat operations and the file commands are in
// file_editor_repeat.h and file_editor_files.h.
//
// Usage (as the window does):
//   file_editor_opened(lookup_file_type);       // false: close the window
//   EDITOR_PAGE page = display_record_entries(file_editor.record_index_base);
//   editor_enter_line(3);                        // a line takes the focus
//   editor_commit_line(3, "new text");           // ... and loses it, edited
//   KEY_OUTCOME k = editor_key(EditorKey::page_down, 12);
//   file_editor_closed();

#include "records/record_import.h"
#include "records/record_store.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kovra {

constexpr int editor_page_lines = 13;
// The record lines' length limits.
constexpr std::size_t lookup_line_length = 80;
constexpr std::size_t data_line_length = 250;
constexpr const char* end_of_entries_text = "< End of Entries >";

struct FILE_EDITOR_STATE {
    int file_type = 0;                    // 0 data file, 1 lookup file
    std::uint32_t record_entry_total = 0; // records in the list
    std::uint32_t record_index_base = 1;  // record shown on the first line
    RECORD_POS current_str_ptr = nullptr; // the focused line's record
    bool file_changed_flag = false;
    bool data_exists = false;
    bool initdialog_flag = false; // the editor fills the lines itself
    std::string szFile;           // the last chosen file's full name
    std::string szFileTitle;      // its name without folder, extension cut
    // Beyond the classic state: the number of the focused line's record
    // (0: no line has the focus), from which current_str_ptr is found again
    // whenever the store's cursor may have moved; and the buttons' states.
    std::uint32_t current_record = 0;
    bool insert_delete_enabled = false; // "Insert" and "Delete"
    bool repeat_enabled = false;        // "Rep. Insert" and "Rep. Delete"
};

extern FILE_EDITOR_STATE file_editor;

// Back to the start value; frees the store when it is present.
void reset_file_editor_state();

// Opening the window of this kind: the state at its start, the names empty,
// a new store. False after "System out of memory!" (the window closes).
bool file_editor_opened(int file_type);
// Closing the window: the store is freed.
void file_editor_closed();

// The length limit of a record line of the open kind.
std::size_t editor_line_length();

// Where the windows plug into the editor's work. Wiring, not state:
// reset_file_editor_state leaves it alone.
struct FILE_EDITOR_HOOKS {
    // The "Translate Database File" dialog of a dBase or text import;
    // empty: every field with the dialog's switches (as kovra-tool takes).
    TranslateChoice translate;
    // Shows (true) or takes away (false) the wait cursor.
    void (*wait_cursor)(bool on) = nullptr;
};
extern FILE_EDITOR_HOOKS file_editor_hooks;

// The wait cursor for as long as the scope runs.
class EditorWaitCursor {
public:
    EditorWaitCursor()
    {
        if (file_editor_hooks.wait_cursor)
            file_editor_hooks.wait_cursor(true);
    }
    ~EditorWaitCursor()
    {
        if (file_editor_hooks.wait_cursor)
            file_editor_hooks.wait_cursor(false);
    }
    EditorWaitCursor(const EditorWaitCursor&) = delete;
    EditorWaitCursor& operator=(const EditorWaitCursor&) = delete;
};

// ------------------------------------------------------------ the page

struct EDITOR_LINE {
    std::string number; // "" on the end line and below it
    std::string text;   // the record's exact bytes, or the end text
    bool enabled = false;
    bool is_end = false; // the "< End of Entries >" line
};

struct EDITOR_PAGE {
    std::array<EDITOR_LINE, editor_page_lines> lines;
};

// The 13 lines from record first on (first becomes record_index_base).
// Reaches the first record by whole chunks, so any page comes at once.
EDITOR_PAGE display_record_entries(std::uint32_t first);

// The scroll bar as the list's count sets it: range 1 to the total with a
// page of 13 when the total is 13 or more, else 1 to 1 with a page of 1;
// the position is the first shown record.
struct SCROLL_STATE {
    std::uint32_t minimum = 1;
    std::uint32_t maximum = 1;
    std::uint32_t page = 1;
    std::uint32_t position = 1;
};
SCROLL_STATE editor_scroll_state();

enum class ScrollAction { line_up, line_down, page_up, page_down, thumb };
// The first shown record after a scroll bar action (thumb: dragged to
// position). The page is not redrawn here; "Insert" and "Delete" are
// disabled.
std::uint32_t editor_scroll(ScrollAction action, long position = 0);

// ------------------------------------------------------------ lines

// A record line (0 to 12) takes the focus: its record becomes current and
// "Insert" and "Delete" are enabled. False when the line holds no record.
bool editor_enter_line(int line);
// A line's text, edited by the user, replaces its record when the line
// loses the focus. False after "System out of memory!" (the window closes).
bool editor_commit_line(int line, std::string_view text);
// The user changed a line's text or a name box.
void editor_user_changed();
// A button, a file command or the scroll bar took the focus from the lines.
void editor_leave_lines();

enum class EditorKey { tab, shift_tab, down, up, page_down, page_up, enter };

struct KEY_OUTCOME {
    int focus_line = -1;       // the record line to focus, or -1 to stay
    bool next_control = false; // Tab: the next control (selecting a line's text)
    bool previous_control = false;
    bool page_moved = false; // redraw from record_index_base
    bool beep = false;
    bool out_of_memory = false; // Enter's add failed (reported)
};

// A navigation key in record line line (0 to 12).
KEY_OUTCOME editor_key(EditorKey key, int line);

// ------------------------------------------------------------ buttons

// Appends an empty record; true on success.
bool add_blank_record_entry();
// Inserts an empty record before the record at p; its position or null.
RECORD_POS insert_blank_record_entry(RECORD_POS p);

// "Add", "Insert" (before the current record) and "Delete" (the current
// record). False when nothing changed; Add and Insert report running out of
// memory. The page is to be redrawn from record_index_base afterwards.
bool editor_add();
bool editor_insert();
bool editor_delete();

// The count changed: the total from the store, the flags of a change, and
// the repeat buttons' state.
void editor_records_changed();

} // namespace kovra
