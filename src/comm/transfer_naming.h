#pragma once
// How files to send and to receive are chosen and named: the dialogs'
// filters, the extension a typed name gets, the numbered extensions of
// auto receive, and the Extension Starting Number spinner.

#include "comm/comm_setup.h"
#include "platform/file_dialogs.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kovra {

class TransferView;

const std::vector<FileFilter>& send_file_filters();
const std::vector<FileFilter>& receive_file_filters();
// The extension each receive filter adds, in filter order (".TXT", ...).
const std::vector<std::string>& receive_filter_extensions();
const std::vector<FileFilter>& increment_file_filters();

// ".%03d": a point and at least three digits.
std::string numbered_extension(std::uint32_t number);
// The path with everything from the first point of its file's own name
// replaced by the numbered extension (a name without a point just gets
// it). Points in directory names are never touched.
std::string with_numbered_extension(const std::string& path, std::uint32_t number);
// The file's own name without directory and without extension.
std::string name_without_extension(const std::string& path);
// A typed receive name: with no point, or with its first point last, the
// point goes and the chosen filter's extension is added; otherwise the
// name stays as typed.
std::string received_name_with_filter(const std::string& path, int filter_index);

// One step of the Extension Starting Number spinner, within 1 to 999 as a
// step may go; false when the step is refused (the caller beeps).
bool spin_extension_number(std::uint16_t& number, bool up);

struct ChosenFile {
    std::string path;      // kept for the transfer
    std::string bare_name; // shown in "Filename:"
    std::uint64_t size = 0;
};

// The file at path as a choice shows it: its bare name and its size (0 when
// it cannot be looked at).
ChosenFile chosen_file_at(const std::string& path);

// The value fields of the send/receive window, by direction and protocol,
// top to bottom (three to six rows).
std::vector<std::string> sendreceive_rows(bool sending, std::uint32_t protocol);

// The six texts of the window's settings row: interface, baud rate, line
// format (N81), port, protocol, file mode. A value outside its list shows
// as what the transfers make of it (a protocol other than 1 is the plain
// transfer), or as its number where they make nothing of it.
std::vector<std::string> sendreceive_status_texts(const COMM_SETUP& setup);

// "Browse..." of a send: the open dialog, then the fields filled and
// send_directory remembered. Nothing on Cancel.
std::optional<ChosenFile> choose_file_to_send(TransferView& dialog);

// The Extension Starting Number dialog: shown with the number in force,
// gives the number accepted.
using ExtensionNumberDialog = std::function<std::uint16_t(std::uint16_t shown)>;

// "Browse..." of a receive: the save dialog of the window's kind (auto
// receive with the increment mode asks for a name without extension and
// then for the starting number). Nothing on Cancel.
std::optional<ChosenFile> choose_file_to_receive(TransferView& dialog,
                                                 const ExtensionNumberDialog& ask_number);

} // namespace kovra
