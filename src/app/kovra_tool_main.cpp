// kovra-tool: the command-line companion of Kovra Programmer. Same core,
// same messages, no windows.

#include "app/tool_registry.h"
#include "platform/prompts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace kovra;
using namespace kovra::tool;

namespace kovra::tool {

namespace {
std::vector<Subcommand>& subcommand_table()
{
    static std::vector<Subcommand> table;
    return table;
}
std::vector<FileKind>& kind_table()
{
    static std::vector<FileKind> table;
    return table;
}
} // namespace

void add_subcommand(Subcommand s)
{
    subcommand_table().push_back(std::move(s));
}
void add_file_kind(FileKind k)
{
    kind_table().push_back(std::move(k));
}
const std::vector<Subcommand>& subcommands()
{
    return subcommand_table();
}
const std::vector<FileKind>& file_kinds()
{
    return kind_table();
}

const FileKind* kind_of_bytes(const std::vector<std::uint8_t>& bytes)
{
    for (const FileKind& k : file_kinds())
        if (k.recognises && k.recognises(bytes))
            return &k;
    return nullptr;
}

const FileKind* kind_of_extension(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return nullptr;
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const FileKind& k : file_kinds())
        if (std::find(k.extensions.begin(), k.extensions.end(), ext) != k.extensions.end())
            return &k;
    return nullptr;
}

bool looks_like_json(const std::vector<std::uint8_t>& bytes)
{
    for (std::uint8_t b : bytes) {
        if (b == ' ' || b == '\n' || b == '\r' || b == '\t')
            continue;
        return b == '{';
    }
    return false;
}

void error(const std::string& message)
{
    std::fprintf(stderr, "kovra-tool: %s\n", message.c_str());
}

} // namespace kovra::tool

namespace {

const char* const version_text = "kovra-tool (Kovra Programmer) 1.17";

void print_help()
{
    std::printf("Usage: kovra-tool COMMAND [ARGS...]\n"
                "       kovra-tool --help | --version\n\n"
                "Inspect, check, convert and build the files of the Kovra terminal.\n\n"
                "Commands:\n");
    std::size_t width = 0;
    for (const Subcommand& s : subcommands())
        width = std::max(width, s.usage.size());
    for (const Subcommand& s : subcommands())
        std::printf("  %-*s  %s\n", static_cast<int>(width), s.usage.c_str(), s.summary.c_str());
    std::printf("\n'kovra-tool COMMAND --help' tells more about a command.\n"
                "Exit status: 0 success, 1 refused or invalid input, 2 wrong usage.\n");
}

} // namespace

int main(int argc, char** argv)
{
    ConsolePrompts console;
    set_prompts(&console);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        print_help();
        return exit_usage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        print_help();
        return exit_ok;
    }
    if (args[0] == "--version") {
        std::printf("%s\n", version_text);
        return exit_ok;
    }
    for (const Subcommand& s : subcommands()) {
        if (s.name != args[0])
            continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
            std::printf("Usage: kovra-tool %s\n\n%s\n", s.usage.c_str(),
                        s.help.empty() ? s.summary.c_str() : s.help.c_str());
            return exit_ok;
        }
        return s.run(rest);
    }
    error("unknown command '" + args[0] + "' (see kovra-tool --help)");
    return exit_usage;
}
