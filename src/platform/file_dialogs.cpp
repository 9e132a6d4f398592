#include "platform/file_dialogs.h"

#include "platform/prompts.h"

#include <filesystem>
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

bool confirm_replacing_completed_name(const std::string& chosen_path, const std::string& saved_path,
                                      const std::string& caption)
{
    struct stat st {};
    if (saved_path == chosen_path || ::stat(saved_path.c_str(), &st) != 0)
        return true;
    return prompts().message_box(std::filesystem::path(saved_path).filename().string() +
                                     " already exists.\nDo you want to replace it?",
                                 caption, Icon::Exclamation, Buttons::YesNo) == Answer::Yes;
}

} // namespace kovra
