#pragma once
// kovra-tool's subcommands and the file kinds its info, dump, check and
// convert commands understand. Each tool_*.cpp file registers its own with a
// static Registrar, so adding a kind or a command touches no other file.

#include "common/json.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kovra::tool {

// Exit statuses of every subcommand.
constexpr int exit_ok = 0;
constexpr int exit_invalid = 1; // refused or invalid input, message on stderr
constexpr int exit_usage = 2;

struct Subcommand {
    std::string name;    // "info"
    std::string usage;   // "info FILE"
    std::string summary; // one line for --help
    std::string help;    // the subcommand's own --help text
    std::function<int(const std::vector<std::string>& args)> run;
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

struct Registrar {
    explicit Registrar(Subcommand s) { add_subcommand(std::move(s)); }
    explicit Registrar(FileKind k) { add_file_kind(std::move(k)); }
};

// "kovra-tool: " + message on standard error.
void error(const std::string& message);

} // namespace kovra::tool
