#include "platform/file_dialogs.h"

#include "platform/prompts.h"

#include <sys/stat.h>

namespace kovra {

namespace {

class CancellingDialogs : public FileDialogs {
public:
    std::optional<FileDialogAnswer> open_file(const FileDialogRequest&) override
    {
        return std::nullopt;
    }
    std::optional<FileDialogAnswer> save_file(const FileDialogRequest&) override
    {
        return std::nullopt;
    }
};

CancellingDialogs cancelling_dialogs;
FileDialogs* current_dialogs = &cancelling_dialogs;

} // namespace

FileDialogs& file_dialogs()
{
    return *current_dialogs;
}

void set_file_dialogs(FileDialogs* d)
{
    current_dialogs = d ? d : &cancelling_dialogs;
}

std::string directory_part(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string bare_name(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool confirm_replacing_completed_name(const std::string& chosen_path, const std::string& saved_path,
                                      const std::string& caption)
{
    struct stat st {};
    if (saved_path == chosen_path || ::stat(saved_path.c_str(), &st) != 0)
        return true;
    return prompts().message_box(bare_name(saved_path) +
                                     " already exists.\nDo you want to replace it?",
                                 caption, Icon::Exclamation, Buttons::YesNo) == Answer::Yes;
}

} // namespace kovra
