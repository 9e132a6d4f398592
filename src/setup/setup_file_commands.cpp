#include "setup/setup_file_commands.h"

#include "common/directories.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "platform/file_dialogs.h"
#include "platform/prompts.h"
#include "setup/setup_model.h"

namespace kovra {

std::string setup_save_path(const std::string& chosen)
{
    return path_with_default_extension(chosen, ".cfk");
}

bool open_setup_command(const SetTitle& set_title)
{
    FileDialogRequest request;
    request.title = "Open Setup";
    request.filters = {{"Kovra Setup Files(*.CFK)", "*.cfk"},
                       {"Luvan Setup Files(*.CFG)", "*.cfg"},
                       {"All Files(*.*)", "*"}};
    request.initial_filter = 0;
    request.start_dir = dialog_start_folder(directories.config_directory);
    request.file_must_exist = true;
    request.path_must_exist = true;
    const std::optional<FileDialogAnswer> answer = file_dialogs().open_file(request);
    if (!answer)
        return false;
    remember_directory(directories.config_directory, answer->path);
    // The reader may put a temporary file's name into its argument; the
    // title names what the user chose.
    std::string path = answer->path;
    if (open_setup_file(path) != 1)
        return false;
    set_title(setup_main_title(bare_name(answer->path)));
    return true;
}

bool save_setup_command(const SetTitle& set_title)
{
    FileDialogRequest request;
    request.title = "Save Setup";
    request.filters = {{"Setup Files(*.CFK)", "*.cfk"}};
    request.start_dir = dialog_start_folder(directories.config_directory);
    request.path_must_exist = true;
    request.confirm_overwrite = true;
    std::optional<FileDialogAnswer> answer;
    std::string path;
    for (;;) {
        answer = file_dialogs().save_file(request);
        if (!answer)
            return false;
        path = setup_save_path(answer->path);
        // ".cfk" alone would write a hidden file: refused, asked again.
        if (!name_is_empty_before_extension(path))
            break;
        prompts().message_box(empty_name_message, "Save Setup", Icon::Exclamation, Buttons::Ok);
    }
    remember_directory(directories.config_directory, path);
    if (!confirm_replacing_completed_name(answer->path, path, "Save Setup"))
        return false;
    // A title naming a file that was not written would pass for a save.
    if (!save_setup_file(path))
        return false;
    set_title(setup_main_title(bare_name(answer->path)));
    return true;
}

bool reset_setup_command(const SetTitle& set_title)
{
    if (prompts().message_box("Reset Setup to Defaults?", "Reset Setups", Icon::Question,
                              Buttons::YesNo) != Answer::Yes)
        return false;
    reset_setups();
    set_title(default_main_title());
    prompts().message_box("Setup Reset to Defaults.", "Reset Setups", Icon::Information,
                          Buttons::Ok);
    return true;
}

} // namespace kovra
