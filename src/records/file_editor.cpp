#include "records/file_editor.h"

#include "records/record_file_state.h"
#include "records/record_messages.h"

#include <algorithm>

namespace kovra {

FILE_EDITOR_STATE file_editor;
FILE_EDITOR_HOOKS file_editor_hooks;

void reset_file_editor_state()
{
    if (record_store_present())
        free_memblock();
    file_editor = FILE_EDITOR_STATE{};
}

bool file_editor_opened(int file_type)
{
    reset_file_editor_state();
    file_editor.file_type = file_type;
    record_file.file_type = file_type;
    record_file.sys_file_name.clear();
    record_file.data_program_name.clear();
    if (!initialize_memory()) {
        report_out_of_memory();
        return false;
    }
    return true;
}

void file_editor_closed()
{
    if (record_store_present())
        free_memblock();
    file_editor.current_str_ptr = nullptr;
    file_editor.current_record = 0;
}

std::size_t editor_line_length()
{
    return file_editor.file_type == lookup_file_type ? lookup_line_length : data_line_length;
}

// ------------------------------------------------------------ the page

EDITOR_PAGE display_record_entries(std::uint32_t first)
{
    FILE_EDITOR_STATE& s = file_editor;
    s.initdialog_flag = true;
    s.record_index_base = std::max<std::uint32_t>(first, 1);
    EDITOR_PAGE page;
    RECORD_POS p = record_store_present() ? goto_record(s.record_index_base) : nullptr;
    bool ended = false;
    for (int i = 0; i < editor_page_lines; ++i) {
        EDITOR_LINE& line = page.lines[static_cast<std::size_t>(i)];
        if (!ended && p && !is_end_position(p)) {
            line.number = std::to_string(s.record_index_base + static_cast<std::uint32_t>(i));
            line.text = record_text(p);
            line.enabled = true;
            p = goto_next_record(p);
            continue;
        }
        if (!ended) {
            line.text = end_of_entries_text;
            line.is_end = true;
            ended = true;
        }
    }
    // The cursor moved: the focused record is found again when used.
    s.current_str_ptr = nullptr;
    s.initdialog_flag = false;
    return page;
}

SCROLL_STATE editor_scroll_state()
{
    SCROLL_STATE sc;
    if (file_editor.record_entry_total >= static_cast<std::uint32_t>(editor_page_lines)) {
        sc.maximum = file_editor.record_entry_total;
        sc.page = editor_page_lines;
    }
    sc.position = file_editor.record_index_base;
    return sc;
}

std::uint32_t editor_scroll(ScrollAction action, long position)
{
    FILE_EDITOR_STATE& s = file_editor;
    const std::uint32_t total = s.record_entry_total;
    const std::uint32_t page = editor_page_lines;
    std::uint32_t base = s.record_index_base;
    switch (action) {
    case ScrollAction::line_up:
        if (base > 1)
            --base;
        break;
    case ScrollAction::line_down:
        if (base + (page - 1) <= total)
            ++base;
        break;
    case ScrollAction::page_up:
        base = base < page + 1 ? 1 : base - page;
        break;
    case ScrollAction::page_down:
        if (total > page) {
            base += page;
            if (base > total)
                base = total - (page - 1);
        }
        break;
    case ScrollAction::thumb:
        base = position < 1 ? 1 : static_cast<std::uint32_t>(position);
        break;
    }
    editor_leave_lines();
    s.record_index_base = base;
    return base;
}

// ------------------------------------------------------------ lines

namespace {

// The record of the focused line, found again from its number.
RECORD_POS current_position()
{
    FILE_EDITOR_STATE& s = file_editor;
    if (s.current_record == 0 || s.current_record > s.record_entry_total)
        return nullptr;
    s.current_str_ptr = goto_record(s.current_record);
    return is_end_position(s.current_str_ptr) ? nullptr : s.current_str_ptr;
}

std::uint32_t line_record(int line)
{
    return file_editor.record_index_base + static_cast<std::uint32_t>(line);
}

bool line_holds_record(int line)
{
    return line >= 0 && line < editor_page_lines &&
           line_record(line) <= file_editor.record_entry_total;
}

} // namespace

bool editor_enter_line(int line)
{
    FILE_EDITOR_STATE& s = file_editor;
    if (!line_holds_record(line))
        return false;
    s.current_record = line_record(line);
    s.current_str_ptr = goto_record(s.current_record);
    s.insert_delete_enabled = true;
    return true;
}

bool editor_commit_line(int line, std::string_view text)
{
    if (!line_holds_record(line))
        return true;
    text = text.substr(0, data_line_length);
    RECORD_POS p = goto_record(line_record(line));
    if (is_end_position(p))
        return true;
    if (record_text(p) == text)
        return true;
    p = realloc_record_entry(p, text);
    if (!p) {
        report_out_of_memory();
        return false;
    }
    file_editor.file_changed_flag = true;
    file_editor.current_str_ptr = nullptr;
    return true;
}

void editor_user_changed()
{
    if (!file_editor.initdialog_flag)
        file_editor.file_changed_flag = true;
}

void editor_leave_lines()
{
    file_editor.insert_delete_enabled = false;
    file_editor.current_record = 0;
    file_editor.current_str_ptr = nullptr;
}

KEY_OUTCOME editor_key(EditorKey key, int line)
{
    FILE_EDITOR_STATE& s = file_editor;
    const int last_line = editor_page_lines - 1;
    const std::uint32_t page = editor_page_lines;
    const std::uint32_t total = s.record_entry_total;
    const std::uint32_t record = line_record(line);
    KEY_OUTCOME k;
    auto move_down = [&] {
        if (record >= total) {
            k.beep = true;
        } else if (line < last_line) {
            k.focus_line = line + 1;
        } else {
            ++s.record_index_base;
            k.page_moved = true;
            k.focus_line = last_line;
        }
    };
    switch (key) {
    case EditorKey::tab:
        k.next_control = true;
        break;
    case EditorKey::shift_tab:
        k.previous_control = true;
        break;
    case EditorKey::down:
        move_down();
        break;
    case EditorKey::up:
        if (line > 0) {
            k.focus_line = line - 1;
        } else if (s.record_index_base > 1) {
            --s.record_index_base;
            k.page_moved = true;
            k.focus_line = 0;
        } else {
            k.beep = true;
        }
        break;
    case EditorKey::page_down:
        if (line != last_line) {
            // The 13th line, or the last line that holds a record when the
            // page is not full (an empty line cannot take the focus).
            const std::uint32_t shown =
                total >= s.record_index_base ? std::min(total - s.record_index_base + 1, page) : 0;
            const int target = shown == 0 ? line : static_cast<int>(shown) - 1;
            if (target != line)
                k.focus_line = target;
        } else if (s.record_index_base + 2 * page <= total) {
            s.record_index_base += page;
            k.page_moved = true;
            k.focus_line = last_line;
        } else if (s.record_index_base + page <= total) {
            s.record_index_base = total - (page - 1);
            k.page_moved = true;
            k.focus_line = last_line;
        } else {
            k.beep = true;
        }
        break;
    case EditorKey::page_up:
        if (line != 0) {
            k.focus_line = 0;
        } else if (s.record_index_base == 1) {
            k.beep = true;
        } else {
            s.record_index_base = s.record_index_base < page + 1 ? 1 : s.record_index_base - page;
            k.page_moved = true;
            k.focus_line = 0;
        }
        break;
    case EditorKey::enter:
        if (record < total) {
            move_down();
            break;
        }
        if (!editor_add()) {
            k.out_of_memory = true;
            break;
        }
        if (line == last_line) {
            ++s.record_index_base;
            k.focus_line = last_line;
        } else {
            k.focus_line = line + 1;
        }
        k.page_moved = true;
        break;
    }
    return k;
}

// ------------------------------------------------------------ buttons

bool add_blank_record_entry()
{
    return add_record_entry(std::string_view());
}

RECORD_POS insert_blank_record_entry(RECORD_POS p)
{
    return insert_record_entry(p, std::string_view());
}

void editor_records_changed()
{
    FILE_EDITOR_STATE& s = file_editor;
    s.record_entry_total = record_store_present() ? record_entry_count() : 0;
    s.file_changed_flag = true;
    s.repeat_enabled = s.record_entry_total > 0;
}

bool editor_add()
{
    FILE_EDITOR_STATE& s = file_editor;
    editor_leave_lines();
    if (!add_blank_record_entry()) {
        report_out_of_memory();
        return false;
    }
    s.data_exists = true;
    editor_records_changed();
    return true;
}

bool editor_insert()
{
    FILE_EDITOR_STATE& s = file_editor;
    RECORD_POS p = current_position();
    editor_leave_lines();
    if (!p)
        return false;
    p = insert_blank_record_entry(p);
    if (!p) {
        report_out_of_memory();
        return false;
    }
    s.current_str_ptr = p;
    s.data_exists = true;
    editor_records_changed();
    return true;
}

bool editor_delete()
{
    FILE_EDITOR_STATE& s = file_editor;
    RECORD_POS p = current_position();
    editor_leave_lines();
    if (!p)
        return false;
    s.current_str_ptr = delete_record_entry(p);
    editor_records_changed();
    // A page that would start past the last record shows the last one.
    if (s.record_entry_total > 0 && s.record_index_base > s.record_entry_total)
        s.record_index_base = s.record_entry_total;
    return true;
}

} // namespace kovra
