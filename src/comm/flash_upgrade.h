#pragma once
// The terminal's firmware upgrade: the check of an upgrade file (.UPG), the
// line settings in force while the upgrade window is open, the choice of the
// file, and the whole upgrade from opening the port to the status text. The
// file goes out with the sender's 1024-byte form, xmodem_send_flash
// (xmodem.h).
//
// An upgrade file is a 4-byte head that nothing here examines, the image,
// and the CRC-16 (from 0) of the image, high byte first, in its last two
// bytes. The whole file is sent, head and CRC included.

#include "comm/comm_setup.h"
#include "comm/transfer_naming.h"
#include "platform/file_dialogs.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kovra {

class TransferView;

constexpr std::size_t flash_head_size = 4;
constexpr std::size_t flash_crc_size = 2;
// The check reads the file in pieces of this size.
constexpr std::size_t flash_read_piece = 4096;

// The CRC check of an upgrade file over its bytes as they come, in pieces
// of any size: the last two bytes are known as the CRC only at the end.
class FlashFileCheck {
public:
    void feed(const std::uint8_t* data, std::size_t size);
    // True when the image holds at least one byte and its CRC equals the
    // stored one. An image of no bytes would match a stored 0x0000 and send
    // a terminal nothing but a head: it is refused.
    bool valid() const;
    std::uint64_t size() const { return count_; }

private:
    std::uint16_t crc_ = 0;
    std::uint8_t tail_[2] = {0, 0};
    std::uint64_t count_ = 0;
};

// 1 when the file is a sound upgrade file (FlashFileCheck), 0 when it is
// not, or cannot be opened or read to its end. Only a regular file is read.
int isflash_file(const std::string& file_name);
// The same for bytes in memory.
int isflash_bytes(const std::uint8_t* data, std::size_t size);

// The 1024-byte blocks a file of this size goes out as.
std::uint64_t flash_block_count(std::uint64_t file_size);

// Puts the upgrade's line settings on setup: 38400 baud, 8 data bits, 1
// stop bit, no parity, XMODEM, no flow control, a direct cable. The port,
// the retries and the rest stay as they are.
void force_flash_settings(COMM_SETUP& setup);

// For its lifetime, the user's settings wait in backup_comm_setup and the
// upgrade's are in force in comm_setup; restore(), or the end of its life
// on any way out, puts the user's back. Nothing here writes the settings
// file.
class FlashLineSettings {
public:
    FlashLineSettings();
    ~FlashLineSettings() { restore(); }
    FlashLineSettings(const FlashLineSettings&) = delete;
    FlashLineSettings& operator=(const FlashLineSettings&) = delete;
    void restore();
    bool active() const { return active_; }

private:
    bool active_ = true;
};

const std::vector<FileFilter>& flash_file_filters();

// "Browse..." of the upgrade window: the open dialog, upgrade_directory
// remembered, "Verifying..." and then, for a sound file, its name, size
// and blocks with "File OK"; a refused file gets "Invalid Upgrade File" and
// "Flash Error" and leaves the fields of an earlier choice as they were.
// The chosen file only when it was accepted.
std::optional<ChosenFile> choose_flash_file(TransferView& dialog);

// The upgrade itself, on the settings in force: the file is checked again
// (a refused one gets "Invalid Upgrade File" and "Flash Error", the port is
// not opened and not a byte is sent), the port opened for sending, the file
// sent with xmodem_send_flash; the status text, the beep and "Send" on the
// action button follow. The result, or transfer_error when the port could
// not be opened (its message has then been shown and no status is set).
int upgrade_flash(TransferView& dialog, const std::string& file_name);

// The status texts of the file choice.
inline const std::string flash_verifying = "Verifying...";
inline const std::string flash_file_ok = "File OK";
inline const std::string flash_error = "Flash Error";
inline const std::string flash_invalid_file = "Invalid Upgrade File";

} // namespace kovra
