#pragma once
// Capture files (.CAP): plain text, one monitor line per line, each ended by
// a single line feed, no header. The reader cuts lines at 40 characters and
// skips carriage returns, so any text file loads.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kovra {

// Reads one line: a line feed or the end of the file ends it; carriage
// returns are skipped; after 40 stored characters the line ends, and a line
// feed that follows at once still belongs to it. 1 with the line, or 0 at
// the end of the file when no byte at all was read for this line.
int read_mon_line(std::FILE* read_file, std::string& line);

// The lines of a capture file's bytes, read by the same rule (the fuzz
// target and load_capture_file share it).
std::vector<std::string> capture_lines(std::string_view bytes);

enum class CaptureLoad {
    loaded,
    cannot_open, // missing, unreadable or not a regular file
    read_error,  // it opened but could not be read to its end
};
// Reads a whole capture file into lines. The lines are given only once the
// whole file was read: on any failure lines is left as it was.
CaptureLoad load_capture_file(const std::string& path, std::vector<std::string>& lines);

// Every line followed by a line feed, as a save writes them.
std::string capture_bytes(const std::vector<std::string>& lines);
// Saves the lines through a temporary file renamed over path: a failed save
// leaves an existing file as it was. False when it could not be written.
bool save_capture_file(const std::string& path, const std::vector<std::string>& lines);

// The save dialog's rule: ".cap" appended to a path that holds no point.
std::string capture_path_with_extension(const std::string& path);
// The folder the dialogs start in next: the path up to, not including, its
// last separator.
std::string capture_folder_of(const std::string& path);

} // namespace kovra
