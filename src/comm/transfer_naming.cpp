#include "comm/transfer_naming.h"

#include "comm/comm_setup.h"
#include "comm/comm_state.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "common/directories.h"
#include "common/paths.h"

#include <cstdio>
#include <sys/stat.h>

namespace kovra {

const std::vector<FileFilter>& send_file_filters()
{
    static const std::vector<FileFilter> filters = {
        {"Kovra Files(*.PGK;*.LKK;*.CFK;*.LBK;*.DAT;*.TXT)", "*.pgk;*.lkk;*.cfk;*.lbk;*.dat;*.txt"},
        {"Program Files(*.PGK)", "*.pgk"},
        {"Lookup Files(*.LKK)", "*.lkk"},
        {"Setup Files(*.CFK)", "*.cfk"},
        {"Library Files(*.LBK)", "*.lbk"},
        {"Data Files(*.DAT)", "*.dat"},
        {"Ascii Files(*.TXT)", "*.txt"},
        {"All Files(*.*)", "*.*"},
    };
    return filters;
}

const std::vector<FileFilter>& receive_file_filters()
{
    static const std::vector<FileFilter> filters = {
        {"Ascii Files(*.TXT)", "*.txt"},   {"Data Files(*.DAT)", "*.dat"},
        {"Program Files(*.PGK)", "*.pgk"}, {"Lookup Files(*.LKK)", "*.lkk"},
        {"Setup Files(*.CFK)", "*.cfk"},   {"Library Files(*.LBK)", "*.lbk"},
    };
    return filters;
}

const std::vector<std::string>& receive_filter_extensions()
{
    static const std::vector<std::string> ext = {".TXT", ".DAT", ".PGK", ".LKK", ".CFK", ".LBK"};
    return ext;
}

const std::vector<FileFilter>& increment_file_filters()
{
    static const std::vector<FileFilter> filters = {{"Increment File Name(*.)", "*."}};
    return filters;
}

std::string numbered_extension(std::uint32_t number)
{
    char text[16];
    std::snprintf(text, sizeof text, ".%03u", static_cast<unsigned>(number));
    return text;
}

std::string with_numbered_extension(const std::string& path, std::uint32_t number)
{
    const std::size_t name_start = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::size_t point = path.find('.', name_start);
    const std::string stem = point == std::string::npos ? path : path.substr(0, point);
    return stem + numbered_extension(number);
}

std::string name_without_extension(const std::string& path)
{
    const std::string name = bare_name(path);
    return name.substr(0, name.find('.'));
}

std::string received_name_with_filter(const std::string& path, int filter_index)
{
    const std::size_t name_start = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::size_t point = path.find('.', name_start);
    const auto& ext = receive_filter_extensions();
    const std::size_t index =
        filter_index >= 0 && static_cast<std::size_t>(filter_index) < ext.size()
            ? static_cast<std::size_t>(filter_index)
            : 0;
    if (point == std::string::npos)
        return path + ext[index];
    if (point + 1 == path.size())
        return path.substr(0, point) + ext[index];
    return path;
}

bool spin_extension_number(std::uint16_t& number, bool up)
{
    if (up) {
        if (number >= 999)
            return false;
        ++number;
    } else {
        if (number < 2)
            return false;
        --number;
    }
    return true;
}

std::vector<std::string> sendreceive_rows(bool sending, std::uint32_t protocol)
{
    if (sending && protocol == 1)
        return {label_filesize,   label_blocks, label_blocks_sent,
                label_bytes_sent, label_errors, label_status};
    if (sending)
        return {label_filesize, label_bytes_sent, label_status};
    if (protocol == 1)
        return {label_block_count, label_byte_count, label_errors, label_status};
    return {label_byte_count, label_status};
}

std::vector<std::string> sendreceive_status_texts(const COMM_SETUP& setup)
{
    const char letters[] = {'N', 'O', 'E'};
    std::string format(1, setup.parity < 3 ? letters[setup.parity] : '?');
    format += std::to_string(setup.databits) + std::to_string(setup.stopbits);
    std::string filemode = std::to_string(setup.filemode);
    if (setup.filemode == 0)
        filemode = "APPEND";
    else if (setup.filemode == 1)
        filemode = "INCREMENT";
    return {setup.interface_mode != 0 ? "MODEM" : "DIRECT",
            std::to_string(setup.baudrate),
            format,
            "COM" + std::to_string(setup.port),
            setup.protocol == 1 ? "XMODEM" : "NONE",
            filemode};
}

ChosenFile chosen_file_at(const std::string& path)
{
    ChosenFile chosen;
    chosen.path = path;
    chosen.bare_name = bare_name(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        chosen.size = static_cast<std::uint64_t>(st.st_size);
    return chosen;
}

std::optional<ChosenFile> choose_file_to_send(TransferView& dialog)
{
    FileDialogRequest request;
    request.title = "Enter Filename To Send";
    request.filters = send_file_filters();
    request.initial_filter = 0;
    request.start_dir = directories.send_directory;
    request.file_must_exist = true;
    request.path_must_exist = true;
    const auto answer = file_dialogs().open_file(request);
    if (!answer)
        return std::nullopt;
    const ChosenFile chosen = chosen_file_at(answer->path);
    for (const std::string& label : sendreceive_rows(true, 1))
        dialog.show_value(label, "");
    remember_directory(directories.send_directory, answer->path);
    dialog.show_value(label_filename, chosen.bare_name);
    dialog.show_value(label_filesize, std::to_string(chosen.size));
    if (comm_setup.protocol == 1)
        dialog.show_value(label_blocks, std::to_string(xmodem_block_count(chosen.size)));
    return chosen;
}

std::optional<ChosenFile> choose_file_to_receive(TransferView& dialog,
                                                 const ExtensionNumberDialog& ask_number)
{
    FileDialogRequest request;
    request.start_dir = directories.receive_directory;
    request.path_must_exist = true;
    const bool numbered = auto_receive_flag != 0 && comm_setup.filemode == 1;
    if (numbered) {
        request.title = "Enter Filename Without Extension To Receive";
        request.filters = increment_file_filters();
    } else {
        request.title = "Enter Filename To Receive";
        request.filters = receive_file_filters();
        request.confirm_overwrite = true;
    }
    const auto answer = file_dialogs().save_file(request);
    if (!answer)
        return std::nullopt;
    remember_directory(directories.receive_directory, answer->path);
    ChosenFile chosen;
    if (numbered) {
        if (ask_number)
            incr_file_ext = ask_number(incr_file_ext);
        chosen.path = answer->path;
        chosen.bare_name = bare_name(answer->path) + numbered_extension(incr_file_ext);
    } else {
        chosen.path = received_name_with_filter(answer->path, answer->filter_index);
        // The dialog asked about the name as typed; a name completed with
        // the filter's extension may be another existing file.
        if (!confirm_replacing_completed_name(answer->path, chosen.path, "Receive File"))
            return std::nullopt;
        chosen.bare_name = bare_name(chosen.path);
    }
    dialog.show_value(label_filename, chosen.bare_name);
    return chosen;
}

} // namespace kovra
