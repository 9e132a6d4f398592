#pragma once
// kovra-tool's subcommands and the file kinds its info, dump, check and
// convert commands understand. The tool's main lists them in a fixed order
// (register_* below), so the order of --help and of recognition never
// depends on the linker.

#include "common/json.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kovra::tool {

// Exit statuses of every subcommand.
constexpr int exit_ok = 0;
constexpr int exit_invalid = 1; // refused or invalid input, message on stderr
constexpr int exit_usage = 2;
constexpr int exit_partial = 3; // an import stopped part-way and kept what it read

// What recognition looks at: a file's length and its first bytes, the whole
// file when it is no longer than whole_head_limit. No kind needs more to be
// told apart, so a large file is never read whole only to learn its kind.
constexpr std::uint64_t whole_head_limit = 64 * 1024 * 1024;
constexpr std::size_t large_head_size = 64 * 1024;
struct FileHead {
    std::string path;
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes;
    bool whole() const { return bytes.size() == size; }
    // True when every byte from offset to the file's end is zero (false
    // past the end); what the head does not hold is read in blocks.
    bool zero_from(std::uint64_t offset) const;
};
// The head of a regular file; nullopt after the message ("cannot read
// PATH", or "System out of memory!") when there is none.
std::optional<FileHead> read_file_head(const std::string& path);

// A subcommand declares its arguments and options on its own CLI11 command
// and returns what runs once the command line was parsed into them.
using Runner = std::function<int()>;

struct Subcommand {
    std::string name;    // "info"
    std::string summary; // one line for the tool's --help
    std::string help;    // more, shown under the subcommand's own --help
    std::function<Runner(CLI::App& command)> define;
};

struct FileKind {
    std::string kind;                    // "program"; also the "kind" key of its JSON
    std::vector<std::string> extensions; // lower case, with the dot: ".pgk"
    // True when the file is of this kind (for info, dump and check).
    std::function<bool(const FileHead& head)> recognises;
    // Each prints its result and returns an exit status; check may be empty.
    std::function<int(const std::string& path)> info;
    std::function<int(const std::string& path)> dump;
    std::function<int(const std::string& path)> check;
    // Reads in (a file of this or another supported kind, or JSON from dump)
    // and writes out as this kind.
    std::function<int(const std::string& in, const std::string& out)> convert;
    // The file's dump as a value (what dump prints), for a library's dump of
    // its members; nullopt after the reader's own messages when the file is
    // not valid.
    std::function<std::optional<Json>(const std::string& path)> as_json;
    // The file's dump written to standard output as it is made, nested
    // level deep (what json_dump(as_json, 2, level) would give, without the
    // whole document in memory); its exit status. Kinds whose files can be
    // large have it instead of as_json.
    std::function<int(const std::string& path, int level)> print_json;
};

void add_subcommand(Subcommand s);
void add_file_kind(FileKind k);
const std::vector<Subcommand>& subcommands();
const std::vector<FileKind>& file_kinds();

// The kind whose recognises() accepts the file, or nullptr.
const FileKind* kind_of_head(const FileHead& head);
// The kind chosen by a path's extension (case ignored), or nullptr.
const FileKind* kind_of_extension(const std::string& path);

// True when the file's first non-blank byte is '{': a dump to convert back.
bool looks_like_json(const std::vector<std::uint8_t>& bytes);

// The reading half of a kind's convert. Reads in; a dump's JSON is parsed
// and handed to from_json, which fills the module's state or says why not;
// any other file is handed to read_file, which reads it as the program does
// and reports its own refusals. exit_ok when in was taken, else exit_invalid
// with the reason on stderr.
int read_convert_input(const std::string& in,
                       const std::function<bool(const Json& json, std::string* why)>& from_json,
                       const std::function<bool(const std::string& path)>& read_file);

// "kovra-tool: " + message on standard error.
void error(const std::string& message);
// Writes text to standard output as it is (nothing while muted).
void print(const std::string& text);
// While one lives, print writes nothing: check runs a kind's info for its
// verdict alone.
class MutedOutput {
public:
    MutedOutput();
    ~MutedOutput();
    MutedOutput(const MutedOutput&) = delete;
    MutedOutput& operator=(const MutedOutput&) = delete;
};
// A file's bytes as the tool prints names: the slash-hex notation of dump
// (// for a slash, /XX for a byte outside the printable ASCII characters
// and for a blank), so that a name is always one word of plain text.
std::string name_notation(std::string_view bytes);
// A message of the system on one line: its line breaks become spaces.
std::string one_line(const std::string& message);

// The importer's choices for dump and convert of dBase and text files
// (--fields, the four cleaning switches), and convert's --ascii for lookup
// files. take_import_options checks them after parsing.
void add_import_options(CLI::App& command);
bool take_import_options();
void add_ascii_option(CLI::App& command);

// The tool's parts, in the order main adds them.
void register_file_commands();     // info, dump, check, convert
void register_older_model_kinds(); // .prg, .cfg, .xmt, .lkp, recognised first
void register_program_kind();
void register_setup_kind();
void register_new_command();
void register_library_kind();
void register_records_kinds(); // lookup (.lkk), Kovra ASCII (.dat)
void register_import_kinds();  // dBase (.dbf) and text (.txt), read by the importer
void register_library_command();
void register_comm_commands(); // send, receive, ports
void register_monitor_command();
void register_auto_receive_command();

} // namespace kovra::tool
