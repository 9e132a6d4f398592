#include "comm/flash_upgrade.h"

#include "comm/comm_setup.h"
#include "comm/serial_port.h"
#include "comm/transfer_results.h"
#include "comm/transfer_view.h"
#include "comm/xmodem.h"
#include "common/directories.h"
#include "common/paths.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"

#include <cerrno>
#include <unistd.h>

namespace kovra {

void FlashFileCheck::feed(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        // A byte is part of the image once two more have come after it:
        // only the last two of the file are the stored CRC.
        if (count_ >= flash_crc_size && count_ - flash_crc_size >= flash_head_size)
            crc_ = crc_update(tail_[0], crc_);
        tail_[0] = tail_[1];
        tail_[1] = data[i];
        ++count_;
    }
}

bool FlashFileCheck::valid() const
{
    if (count_ <= flash_head_size + flash_crc_size)
        return false;
    const std::uint16_t stored = static_cast<std::uint16_t>((tail_[0] << 8) | tail_[1]);
    return stored == crc_;
}

int isflash_file(const std::string& file_name)
{
    const int fd = open_regular_file(file_name);
    if (fd < 0)
        return 0;
    FlashFileCheck check;
    std::uint8_t piece[flash_read_piece];
    bool read_failed = false;
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            read_failed = true;
        if (n <= 0)
            break;
        check.feed(piece, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return !read_failed && check.valid() ? 1 : 0;
}

int isflash_bytes(const std::uint8_t* data, std::size_t size)
{
    FlashFileCheck check;
    check.feed(data, size);
    return check.valid() ? 1 : 0;
}

std::uint64_t flash_block_count(std::uint64_t file_size)
{
    return (file_size + xmodem::long_block_size - 1) / xmodem::long_block_size;
}

void force_flash_settings(COMM_SETUP& setup)
{
    setup.baudrate = 38400;
    setup.databits = 8;
    setup.stopbits = 1;
    setup.parity = 0;
    setup.protocol = 1;
    setup.flow_control = 0;
    setup.interface_mode = 0;
}

FlashLineSettings::FlashLineSettings()
{
    backup_comm_setup = comm_setup;
    force_flash_settings(comm_setup);
}

void FlashLineSettings::restore()
{
    if (!active_)
        return;
    comm_setup = backup_comm_setup;
    active_ = false;
}

const std::vector<FileFilter>& flash_file_filters()
{
    static const std::vector<FileFilter> filters = {
        {"Flash Upgrade Files(*.UPG)", "*.upg"},
    };
    return filters;
}

std::optional<ChosenFile> choose_flash_file(TransferView& dialog)
{
    FileDialogRequest request;
    request.title = "Enter Filename To Send";
    request.filters = flash_file_filters();
    request.initial_filter = 0;
    request.start_dir = dialog_start_folder(directories.upgrade_directory);
    request.file_must_exist = true;
    request.path_must_exist = true;
    const auto answer = file_dialogs().open_file(request);
    if (!answer)
        return std::nullopt;
    remember_directory(directories.upgrade_directory, answer->path);
    dialog.show_value(label_status, flash_verifying);
    if (isflash_file(answer->path) != 1) {
        comm_stop_box(flash_invalid_file);
        dialog.show_value(label_status, flash_error);
        return std::nullopt;
    }
    const ChosenFile chosen = chosen_file_at(answer->path);
    // What an earlier transfer of another file showed is not this file's.
    for (const std::string& label : {label_blocks_sent, label_bytes_sent, label_errors})
        dialog.show_value(label, "");
    dialog.show_value(label_filename, chosen.bare_name);
    dialog.show_value(label_filesize, std::to_string(chosen.size));
    dialog.show_value(label_blocks, std::to_string(flash_block_count(chosen.size)));
    dialog.show_value(label_status, flash_file_ok);
    return chosen;
}

int upgrade_flash(TransferView& dialog, const std::string& file_name)
{
    // The file may have changed since it was chosen, and kovra-tool names
    // one nobody chose: a damaged image never reaches the line, and the
    // port is not even opened for it.
    if (isflash_file(file_name) != 1) {
        comm_stop_box(flash_invalid_file);
        dialog.show_value(label_status, flash_error);
        return transfer_file_error;
    }
    PortHandle port = comm_initialize(comm_mode_send);
    if (!port)
        return transfer_error;
    dialog.show_note("");
    const int result = xmodem_send_flash(dialog, *port, file_name);
    dialog.show_value(label_status, transfer_status_text(result));
    prompts().beep();
    dialog.set_action_text("Send");
    port.reset();
    return result;
}

} // namespace kovra
