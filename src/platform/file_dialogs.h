#pragma once
// The open and save file dialogs as the windows ask for them. The desktop
// implementation shows the toolkit's dialog; tests answer with a scripted path.

#include <optional>
#include <string>
#include <vector>

namespace kovra {

struct FileFilter {
    std::string description; // "Kovra Setup Files(*.CFK)"
    std::string pattern;     // "*.cfk"; several patterns separated by ';'
};

struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    int initial_filter = 0;
    std::string start_dir;    // empty: the current directory
    std::string initial_name; // proposed file name (save dialogs)
    bool file_must_exist = false;
    bool path_must_exist = false;
    bool confirm_overwrite = false;
};

struct FileDialogAnswer {
    std::string path;
    int filter_index = 0;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<FileDialogAnswer> open_file(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogAnswer> save_file(const FileDialogRequest& request) = 0;
};

// The dialogs in force; until set_file_dialogs is called every dialog is
// cancelled.
FileDialogs& file_dialogs();
void set_file_dialogs(FileDialogs* d);

// The save dialogs ask before replacing the file the user named; when the
// program then adds an extension to that name, the file it really writes
// was never asked about. True when saved_path is the name the dialog
// confirmed, does not exist, or the user agrees to replace it.
bool confirm_replacing_completed_name(const std::string& chosen_path, const std::string& saved_path,
                                      const std::string& caption);

} // namespace kovra
