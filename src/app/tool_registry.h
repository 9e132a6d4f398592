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
    // True when the file's bytes are of this kind (for info and dump).
    std::function<bool(const std::vector<std::uint8_t>& bytes)> recognises;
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
};

void add_subcommand(Subcommand s);
void add_file_kind(FileKind k);
const std::vector<Subcommand>& subcommands();
const std::vector<FileKind>& file_kinds();

// The kind whose recognises() accepts the bytes, or nullptr.
const FileKind* kind_of_bytes(const std::vector<std::uint8_t>& bytes);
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
// Writes text to standard output as it is.
void print(const std::string& text);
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
void register_comm_commands(); // send, receive

} // namespace kovra::tool
