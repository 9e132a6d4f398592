#include "library/librarian_commands.h"

#include "common/app_name.h"
#include "common/directories.h"
#include "common/paths.h"
#include "library/library_file.h"
#include "library/library_list.h"
#include "platform/file_dialogs.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"

#include <cstdint>
#include <optional>
#include <strings.h>
#include <vector>

namespace kovra {

namespace {

const std::string all_files_pattern = "*";

// Every blank taken out, as the proposed save name has it.
std::string without_blanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out.push_back(c);
    return out;
}

void empty_list()
{
    library.library_files.clear();
    library.library_list_selection = 0;
    library.library_list_total = 1;
    library.list_directory.clear();
}

bool refuse_when_full()
{
    if (!library_list_full())
        return false;
    prompts().message_box("Maximum number of files allowed is 200.", "Librarian", Icon::Stop,
                          Buttons::Ok);
    return true;
}

// The "Add" dialog of Add and Insert; empty when cancelled.
std::string ask_for_file_to_add()
{
    FileDialogRequest r;
    r.title = "Add";
    r.filters = {{"Kovra Files(*.PGK;*.LKK;*.CFK)", "*.pgk;*.lkk;*.cfk"},
                 {"Program Files(*.PGK)", "*.pgk"},
                 {"Lookup Files(*.LKK)", "*.lkk"},
                 {"Setup Files(*.CFK)", "*.cfk"},
                 {"All Files(*.*)", all_files_pattern}};
    r.start_dir = directories.lib_directory;
    r.file_must_exist = true;
    r.path_must_exist = true;
    const std::optional<FileDialogAnswer> answer = file_dialogs().open_file(r);
    if (!answer || answer->path.empty())
        return std::string();
    remember_directory(directories.lib_directory, answer->path);
    return answer->path;
}

// The members of the library that the rebuilt list leaves out because
// their file is not in the library's folder, by the names they would have
// there. The list holds the members that are at hand, in library order, so
// a member is left out exactly when it is not the next listed name (a name
// found under another case still counts as found).
std::vector<std::string> members_left_out(const std::string& library_path)
{
    std::vector<std::string> out;
    // Only the members' headers and names are read, as the Open's own walk.
    const LibraryFileBytes bytes(library_path);
    if (!bytes.is_open())
        return out;
    const std::vector<std::string>& listed = library.library_files;
    std::size_t next = 0;
    for (const LIBRARY_MEMBER& member : walk_library(bytes, KindLetters::upper_case).members) {
        const std::string name = member_file_name(member, library_path);
        if (next < listed.size() && ::strcasecmp(name.c_str(), listed[next].c_str()) == 0)
            ++next;
        else
            out.push_back(name);
    }
    return out;
}

// Names the members a save of the list would drop. A long list is cut,
// with how many more there are, so the box still fits the screen.
void tell_members_left_out(const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    constexpr std::size_t names_shown = 20;
    std::string text = "The following files are not in the folder and were left out: ";
    for (std::size_t i = 0; i < names.size() && i < names_shown; ++i) {
        if (i > 0)
            text += ", ";
        text += names[i];
    }
    if (names.size() > names_shown)
        text += ", and " + std::to_string(names.size() - names_shown) + " more";
    prompts().message_box(text, "Librarian", Icon::Exclamation, Buttons::Ok);
}

void after_adding()
{
    library.save_enabled = true;
    library.file_changed = true;
}

} // namespace

LIBRARIAN_BUTTONS librarian_buttons()
{
    LIBRARIAN_BUTTONS b;
    b.insert_enabled = b.delete_enabled = library_file_selected();
    b.save_enabled = library.save_enabled;
    return b;
}

void librarian_opened()
{
    empty_list();
    library.library_name.clear();
    library.save_enabled = false;
    library.file_changed = false;
}

bool librarian_new()
{
    if (prompts().message_box("Create a new library file?", appName, Icon::Question,
                              Buttons::YesNo) != Answer::Yes)
        return false;
    librarian_opened();
    return true;
}

bool librarian_open()
{
    FileDialogRequest r;
    r.title = "Open";
    r.filters = {{"Library Files(*.LBK)", "*.lbk"}, {"All Files(*.*)", all_files_pattern}};
    r.start_dir = directories.lib_directory;
    r.file_must_exist = true;
    r.path_must_exist = true;
    const std::optional<FileDialogAnswer> answer = file_dialogs().open_file(r);
    if (!answer || answer->path.empty())
        return false;
    remember_directory(directories.lib_directory, answer->path);
    const int result = open_library_file(answer->path);
    library.library_list_selection = 0;
    if (result != 1) {
        prompts().message_box("Invalid/Corrupt Library File!", "Invalid/Corrupt", Icon::Exclamation,
                              Buttons::Ok);
        // The entries found before the fault stay, but they are not that
        // library: a save must not propose to write over it, nor over the
        // library shown before, and leaving must not drop them unasked.
        library.library_name.clear();
        library.save_enabled = library_file_count() > 0;
        library.file_changed = library_file_count() > 0;
        return false;
    }
    library.library_name = answer->path;
    library.save_enabled = true;
    library.file_changed = false;
    // The rule leaves out members whose files are not at hand; a save of
    // this list would drop them from the library, so the user is told which.
    tell_members_left_out(members_left_out(answer->path));
    return true;
}

std::string proposed_library_name(const std::string& shown_name)
{
    // Only the bare name: blanks in the folders (as in the default
    // "Kovra Utilities") would otherwise send the save to a folder that
    // does not exist. The dialog starts in lib_directory.
    std::string name = without_blanks(bare_name(shown_name));
    if (!name.empty() && name.find('.') == std::string::npos)
        name += ".lbk";
    return name;
}

bool librarian_save()
{
    FileDialogRequest r;
    r.title = "Save As";
    r.filters = {{"Library Files(*.LBK)", "*.lbk"}};
    r.start_dir = directories.lib_directory;
    r.initial_name = proposed_library_name(library.library_name);
    r.path_must_exist = true;
    r.confirm_overwrite = true;
    const std::optional<FileDialogAnswer> answer = file_dialogs().save_file(r);
    if (!answer || answer->path.empty())
        return false;
    const std::string path = path_with_default_extension(answer->path, ".lbk");
    remember_directory(directories.lib_directory, path);
    if (!confirm_replacing_completed_name(answer->path, path, "Save File"))
        return false;
    if (valid_sys_files() != 1)
        return false;
    library.library_name = path;
    if (save_library_file(path) != 1) {
        prompts().message_box("Could not Save Library File!", "File Error", Icon::Exclamation,
                              Buttons::Ok);
        return false;
    }
    library.file_changed = false;
    return true;
}

bool librarian_exit()
{
    if (!library.file_changed)
        return true;
    const Answer a = prompts().message_box("Save Library Changes?", appName, Icon::Question,
                                           Buttons::YesNoCancel);
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes)
        return librarian_save();
    return true;
}

bool librarian_add()
{
    if (refuse_when_full())
        return false;
    const std::string path = ask_for_file_to_add();
    if (path.empty())
        return false;
    library_list_add(path);
    after_adding();
    return true;
}

bool librarian_insert()
{
    if (refuse_when_full())
        return false;
    const std::string path = ask_for_file_to_add();
    if (path.empty())
        return false;
    library_list_insert(path);
    after_adding();
    return true;
}

bool librarian_delete()
{
    if (!library_list_delete())
        return false;
    if (library_file_count() == 0)
        library.save_enabled = false;
    library.file_changed = true;
    return true;
}

void librarian_select(int line)
{
    if (line >= 0 && line < library.library_list_total)
        library.library_list_selection = line;
}

bool librarian_double_click(int line)
{
    librarian_select(line);
    if (library_file_selected())
        return librarian_insert();
    return librarian_add();
}

bool librarian_insert_key()
{
    return librarian_insert();
}

bool librarian_delete_key()
{
    if (!library_file_selected())
        return false;
    return librarian_delete();
}

} // namespace kovra
