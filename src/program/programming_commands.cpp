#include "program/programming_commands.h"

#include "common/app_name.h"
#include "common/directories.h"
#include "common/notation.h"
#include "common/number_box.h"
#include "common/paths.h"
#include "common/shell_state.h"
#include "platform/file_dialogs.h"
#include "platform/prompts.h"
#include "program/field_list_view.h"
#include "program/program_file.h"
#include "program/program_file_names.h"
#include "program/program_load.h"
#include "program/program_model.h"

#include <algorithm>
#include <cctype>

namespace kovra {

namespace {

void empty_model()
{
    free_prog_memory();
    init_programming();
}

void boxes_into_model(const ProgramBoxes& boxes)
{
    // The boxes already keep typing within their limit; a text read from a
    // file is shown whole (its notation may be longer than the limit) and
    // is taken whole, so that saving it untouched does not cut its end.
    PROGRAM_HEADER& h = program.program_header;
    h.sof_text_handle = translate_string_to_hex(boxes.sof_text);
    h.eof_text_handle = translate_string_to_hex(boxes.eof_text);
    h.sof_delay = number_box_byte(boxes.sof_delay);
    h.eof_delay = number_box_byte(boxes.eof_delay);
}

FileDialogRequest open_request()
{
    FileDialogRequest r;
    r.title = "Open";
    r.filters = {{"Kovra Files(*.PGK)", "*.pgk"},
                 {"Library Files(*.LBK)", "*.lbk"},
                 {"Luvan Files(*.PRG)", "*.prg"},
                 {"All Files(*.*)", "*.*"}};
    r.initial_filter = 0;
    r.start_dir = dialog_start_folder(directories.prog_directory);
    r.file_must_exist = true;
    r.path_must_exist = true;
    return r;
}

FileDialogRequest save_request(const std::string& title)
{
    FileDialogRequest r;
    r.title = "Save As";
    r.filters = {{"Kovra Files(*.PGK)", "*.pgk"}};
    r.start_dir = dialog_start_folder(directories.prog_directory);
    r.initial_name = proposed_save_name(title);
    r.confirm_overwrite = true;
    return r;
}

void name_too_long()
{
    prompts().message_box(filename_size_message, filename_size_caption, Icon::Stop, Buttons::Ok);
}

} // namespace

void start_empty_program()
{
    PROGRAM_HEADER& h = program.program_header;
    h.file_type = 'I';
    h.bit_values = static_cast<std::uint8_t>((h.bit_values | PROG_ALLOW_APPEND) &
                                             ~(PROG_NO_AUTO_ALPHA | PROG_RECEIVED_FILES_ONLY));
    program.field_list_selection = 0;
    program.field_list_total = 1;
    program.current_field = nullptr;
    program.new_field = false;
    program.file_changed = false;
}

void programming_window_opened()
{
    init_programming();
    start_empty_program();
}

bool programming_new()
{
    if (prompts().message_box("Create a new program file?", appName, Icon::Question,
                              Buttons::YesNo) != Answer::Yes)
        return false;
    empty_model();
    start_empty_program();
    update_field_list(true);
    return true;
}

std::string take_startup_program_file()
{
    if (shell.command_line_options_flag != 1)
        return std::string();
    std::string name = shell.command_line_string;
    shell.command_line_options_flag = 0;
    shell.command_line_string.clear();
    return name;
}

OpenOutcome programming_open(std::string startup_file)
{
    OpenOutcome outcome;
    bool read = false;
    for (;;) {
        std::string path;
        if (!startup_file.empty()) {
            path = std::move(startup_file);
            startup_file.clear();
        } else {
            const auto answer = file_dialogs().open_file(open_request());
            if (!answer)
                break;
            path = answer->path;
            remember_directory(directories.prog_directory, path);
        }
        // The program goes before the name is judged: a refused name that
        // the user then abandons leaves an empty program.
        if (!outcome.released) {
            empty_model();
            outcome.released = true;
        }
        if (!stem_fits_terminal(path)) {
            name_too_long();
            continue;
        }
        outcome.result = load_program_file(path);
        read = true;
        break;
    }
    if (!outcome.released)
        return outcome;
    if (read && outcome.result != 1 && outcome.result != -1) {
        prompts().message_box(invalid_program_message, invalid_program_caption, Icon::Exclamation,
                              Buttons::Ok);
        // Whatever the reader left is not a program to work on.
        empty_model();
    }
    // After a checksum failure the program read stays on show so that it
    // can be looked at; when nothing was read the window starts afresh.
    const PROGRAM_HEADER& h = program.program_header;
    if (outcome.result != 1 && program.fields.empty() && h.sof_text_handle.empty() &&
        h.eof_text_handle.empty() && program_name(h).empty())
        start_empty_program();
    program.field_list_selection = 0;
    program.new_field = false;
    update_field_list(true);
    program.file_changed = false;
    return outcome;
}

bool programming_save(std::string& title, const ProgramBoxes& boxes)
{
    std::string path;
    for (;;) {
        const auto answer = file_dialogs().save_file(save_request(title));
        if (!answer)
            return false;
        path = program_save_path(answer->path);
        remember_directory(directories.prog_directory, path);
        // ".pgk" alone would write a hidden file and give the program no name.
        if (name_is_empty_before_extension(path)) {
            prompts().message_box(empty_name_message, "Save File", Icon::Exclamation, Buttons::Ok);
            continue;
        }
        if (!stem_fits_terminal(path)) {
            name_too_long();
            continue;
        }
        if (!confirm_replacing_completed_name(answer->path, path, "Save File"))
            return false;
        break;
    }
    std::string name = program_file_stem(path);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    set_program_name(program.program_header, name);
    title = programming_title(name);
    boxes_into_model(boxes);
    if (save_program_file(path) != 1)
        return false;
    program.file_changed = false;
    return true;
}

} // namespace kovra
