// kovra-tool: the command-line companion of Kovra Programmer. Same core,
// same messages, no windows.

#include "app/hand_overs.h"
#include "app/tool_registry.h"
#include "common/version.h"
#include "platform/prompts.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <map>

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

const FileKind* kind_of_head(const FileHead& head)
{
    for (const FileKind& k : file_kinds())
        if (k.recognises && k.recognises(head))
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

namespace {
int muted = 0;
} // namespace

void print(const std::string& text)
{
    if (muted == 0)
        std::fwrite(text.data(), 1, text.size(), stdout);
}

MutedOutput::MutedOutput()
{
    ++muted;
}

MutedOutput::~MutedOutput()
{
    --muted;
}

std::string name_notation(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '/') {
            out += "//";
        } else if (b > ' ' && b < 127) {
            out += ch;
        } else {
            out += '/';
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out;
}

std::string one_line(const std::string& message)
{
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\r' || c == '\n') {
            // "\r\n" is one break.
            if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n')
                ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace kovra::tool

namespace {

const char* const version_text = "kovra-tool (Kovra Programmer) " KOVRA_VERSION;

} // namespace

int main(int argc, char** argv)
{
    ConsolePrompts console;
    set_prompts(&console);
    wire_core_hand_overs();

    register_file_commands();
    // The older model's files first: their frame is recognised before the
    // rules of this system's kinds read their compressed fields as bytes.
    register_older_model_kinds();
    register_program_kind();
    register_setup_kind();
    register_records_kinds();
    register_library_kind();
    register_import_kinds();
    register_new_command();
    register_library_command();
    register_comm_commands();
    register_monitor_command();
    register_auto_receive_command();

    CLI::App app{"Inspect, check, convert and build the files of the Kovra terminal.",
                 "kovra-tool"};
    app.set_version_flag("--version", version_text);
    app.require_subcommand(1);
    app.footer("'kovra-tool COMMAND --help' tells more about a command.\n"
               "Exit status: 0 success, 1 refused or invalid input (nothing written),\n"
               "2 wrong usage, 3 an import that stopped part-way (what it read was kept).");
    std::map<const CLI::App*, Runner> runners;
    for (const Subcommand& s : subcommands()) {
        CLI::App* command = app.add_subcommand(s.name, s.summary);
        if (!s.help.empty())
            command->footer(s.help);
        runners[command] = s.define(*command);
    }

    if (argc < 2) {
        std::cout << app.help();
        return exit_usage;
    }
    // A first word that names no command gets a plainer answer than the
    // parser's list of unexpected arguments.
    const std::string first = argv[1];
    const bool known = std::any_of(subcommands().begin(), subcommands().end(),
                                   [&](const Subcommand& s) { return s.name == first; });
    if (!first.empty() && first[0] != '-' && !known) {
        error("unknown command '" + first + "' (see kovra-tool --help)");
        return exit_usage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion&) {
        std::printf("%s\n", version_text);
        return exit_ok;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e); // --help, --version
        error(e.what());
        return exit_usage;
    }
    for (const auto& [command, run] : runners)
        if (command->parsed())
            return run();
    return exit_usage;
}
