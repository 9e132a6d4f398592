#include "records/file_editor_files.h"

#include "common/app_name.h"
#include "common/directories.h"
#include "common/paths.h"
#include "platform/prompts.h"
#include "records/edit_file.h"
#include "records/file_editor.h"
#include "records/record_file_state.h"
#include "records/record_messages.h"
#include "records/record_store.h"

namespace kovra {

namespace {

// "All Files(*.*)" offers every file: on this system many names have no ".".
const char* const all_files_pattern = "*";
// szFileTitle holds 12 characters and its zero.
constexpr std::size_t file_title_length = 12;

bool lookup_kind()
{
    return file_editor.file_type == lookup_file_type;
}

const char* kind_extension()
{
    return lookup_kind() ? ".lkk" : ".dat";
}

// The chosen file's name without folder and extension, as the next save
// proposes it.
std::string file_title(const std::string& path)
{
    std::string name = bare_name(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name.substr(0, file_title_length);
}

bool overwrite_current_data()
{
    if (!file_editor.data_exists)
        return true;
    return prompts().message_box("Overwrite Current Data?", appName, Icon::Question,
                                 Buttons::YesNo) == Answer::Yes;
}

// An empty list, as New and a failed Open leave it. False when the store
// could not be made again (reported; the window closes).
bool empty_list(bool* store_lost)
{
    FILE_EDITOR_STATE& s = file_editor;
    editor_leave_lines();
    const bool made = free_memchunks() != nullptr;
    s.record_entry_total = 0;
    s.record_index_base = 1;
    s.data_exists = false;
    s.repeat_enabled = false;
    if (!made) {
        report_out_of_memory();
        if (store_lost)
            *store_lost = true;
    }
    return made;
}

TranslateChoice translate_choice()
{
    if (file_editor_hooks.translate)
        return file_editor_hooks.translate;
    return record_file_hooks.translate_database_file;
}

} // namespace

std::vector<FileFilter> editor_open_filters(int file_type)
{
    if (file_type == lookup_file_type)
        return {{"Lookup Files(*.LKK)", "*.lkk"},       {"Library Files(*.LBK)", "*.lbk"},
                {"Dbase Files(*.DBF)", "*.dbf"},        {"Ascii Text Files(*.TXT)", "*.txt"},
                {"Luvan Lookup Files(*.LKP)", "*.lkp"}, {"All Files(*.*)", all_files_pattern}};
    return {{"Data Files(*.DAT)", "*.dat"},
            {"Dbase Files(*.DBF)", "*.dbf"},
            {"Ascii Text Files(*.TXT)", "*.txt"},
            {"All Files(*.*)", all_files_pattern}};
}

bool editor_new(bool* store_lost)
{
    if (!overwrite_current_data())
        return false;
    const bool made = empty_list(store_lost);
    record_file.sys_file_name.clear();
    record_file.data_program_name.clear();
    file_editor.file_changed_flag = false;
    return made;
}

bool editor_open(bool* store_lost)
{
    FILE_EDITOR_STATE& s = file_editor;
    editor_leave_lines();
    if (!overwrite_current_data())
        return false;
    FileDialogRequest r;
    r.title = "Open";
    r.filters = editor_open_filters(s.file_type);
    r.start_dir = dialog_start_folder(directories.data_directory);
    r.file_must_exist = true;
    r.path_must_exist = true;
    const std::optional<FileDialogAnswer> answer = file_dialogs().open_file(r);
    if (!answer || answer->path.empty())
        return false;
    if (!empty_list(store_lost))
        return true;
    record_file.data_program_name.clear();
    remember_directory(directories.data_directory, answer->path);
    s.szFile = answer->path;
    s.szFileTitle = file_title(answer->path);

    int result = 0;
    {
        EditorWaitCursor wait;
        result = read_edit_file(answer->path, s.file_type, translate_choice());
    }
    s.file_changed_flag = false;
    if (result > 0 && record_entry_count() > 0) {
        s.record_entry_total = record_entry_count();
        s.record_index_base = 1;
        s.data_exists = true;
        s.repeat_enabled = true;
        return true;
    }
    if (result >= 0)
        warn_user(lookup_kind() ? "Invalid Lookup File!" : "Invalid Data File!", "Invalid/Corrupt");
    // What a failed read left is not the file: the list and the names go.
    empty_list(store_lost);
    record_file.sys_file_name.clear();
    record_file.data_program_name.clear();
    return true;
}

std::string editor_proposed_name()
{
    std::string name = file_editor.szFileTitle;
    if (!name.empty() && name.find('.') == std::string::npos)
        name += kind_extension();
    return name;
}

bool editor_save(const EDITOR_NAMES& names)
{
    FILE_EDITOR_STATE& s = file_editor;
    editor_leave_lines();
    record_file.sys_file_name = cut_file_name(names.file_name);
    FileDialogRequest r;
    r.title = "Save As";
    if (lookup_kind())
        r.filters = {{"Lookup Files(*.LKK)", "*.lkk"}};
    else
        r.filters = {{"Data Files(*.DAT)", "*.dat"}};
    r.start_dir = dialog_start_folder(directories.data_directory);
    r.initial_name = editor_proposed_name();
    r.path_must_exist = true;
    r.confirm_overwrite = true;
    const std::optional<FileDialogAnswer> answer = file_dialogs().save_file(r);
    if (!answer || answer->path.empty())
        return false;
    const std::string path = path_with_default_extension(answer->path, kind_extension());
    remember_directory(directories.data_directory, path);
    if (!confirm_replacing_completed_name(answer->path, path, "Save File"))
        return false;
    if (lookup_kind()) {
        record_file.data_program_name.clear();
    } else {
        record_file.data_program_name = cut_file_name(names.program_name);
        if (record_file.data_program_name.empty()) {
            warn_user("Data File Missing Associated Program Name!", "Data File");
            return false;
        }
    }
    int result = 0;
    {
        EditorWaitCursor wait;
        result = write_edit_file(path, s.file_type);
    }
    if (result == -1) {
        if (lookup_kind())
            warn_user("Error Saving Lookup File!", "Lookup File");
        else
            warn_user("Error Saving Data File!", "Data File");
        return false;
    }
    if (result != 1)
        return false;
    s.szFile = path;
    s.szFileTitle = file_title(path);
    s.file_changed_flag = false;
    return true;
}

bool editor_exit(const EDITOR_NAMES& names)
{
    editor_leave_lines();
    if (!file_editor.file_changed_flag)
        return true;
    const Answer a =
        prompts().message_box("Save File Changes?", appName, Icon::Question, Buttons::YesNoCancel);
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes)
        return editor_save(names);
    return true;
}

} // namespace kovra
