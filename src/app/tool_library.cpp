// Libraries (.lbk) in kovra-tool: info and dump of a library and its
// members, and "library create", "library list" and "library extract", the
// librarian's operations without its window.

#include "app/tool_registry.h"
#include "library/library_extract.h"
#include "library/library_file.h"
#include "library/library_list.h"
#include "platform/temp_file.h"

#include <memory>
#include <unistd.h>

namespace kovra::tool {

namespace {

std::optional<LIBRARY_WALK> read_walk(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    auto file = read_whole_file(path);
    if (!file) {
        error("cannot read " + path);
        return std::nullopt;
    }
    bytes = std::move(*file);
    return walk_library(bytes, KindLetters::either_case);
}

std::string end_text(const LIBRARY_WALK& walk)
{
    switch (walk.end) {
    case LibraryEnd::end_of_file:
        return "end of file";
    case LibraryEnd::padding:
        return "zero padding";
    case LibraryEnd::zero_size:
        return "damaged: a stated size of 0 before further data";
    case LibraryEnd::bad_type:
        return "damaged: a kind letter other than I, R and S";
    case LibraryEnd::truncated:
        return "damaged: a member runs past the end of the file";
    case LibraryEnd::too_short:
        return "damaged: a member too short for its header";
    }
    return "damaged";
}

// The member's bytes in a temporary file, read by its kind's own reader.
std::optional<Json> member_json(const std::vector<std::uint8_t>& bytes, const LIBRARY_MEMBER& m)
{
    const std::string kind = member_kind_name(m);
    const FileKind* k = nullptr;
    for (const FileKind& fk : file_kinds())
        if (fk.kind == kind)
            k = &fk;
    if (!k || !k->as_json)
        return std::nullopt;
    auto tmp = TempFile::create();
    if (!tmp)
        return std::nullopt;
    const auto* p = bytes.data() + m.offset;
    std::size_t left = static_cast<std::size_t>(m.length);
    while (left > 0) {
        const ssize_t n = ::write(tmp->fd(), p, left);
        if (n <= 0)
            return std::nullopt;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (!tmp->close_checked())
        return std::nullopt;
    return k->as_json(tmp->path());
}

bool is_library(const std::vector<std::uint8_t>& bytes)
{
    const LIBRARY_WALK walk = walk_library(bytes, KindLetters::either_case);
    return !walk.members.empty() && walk.sound();
}

int library_info(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    const auto walk = read_walk(path, bytes);
    if (!walk)
        return exit_invalid;
    std::string text = "kind: library\n";
    text += "size: " + std::to_string(bytes.size()) + " bytes\n";
    text += "members: " + std::to_string(walk->members.size()) + "\n";
    int n = 0;
    for (const LIBRARY_MEMBER& m : walk->members)
        text += "  " + std::to_string(++n) + " " + member_kind_name(m) +
                (m.name.empty() ? std::string() : " " + m.name) + ", offset " +
                std::to_string(m.offset) + ", length " + std::to_string(m.length) + "\n";
    text += "end: " + end_text(*walk) + "\n";
    print(text);
    return walk->sound() ? exit_ok : exit_invalid;
}

int library_dump(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    const auto walk = read_walk(path, bytes);
    if (!walk)
        return exit_invalid;
    Json members = Json::array();
    bool all_read = walk->sound();
    for (const LIBRARY_MEMBER& m : walk->members) {
        Json member = Json::object();
        member["kind"] = member_kind_name(m);
        member["name"] = json_bytes(m.name);
        member["offset"] = m.offset;
        member["length"] = m.length;
        std::optional<Json> content = member_json(bytes, m);
        if (!content)
            all_read = false;
        member["content"] = content ? *content : Json();
        members.push_back(std::move(member));
    }
    Json json = Json::object();
    json["kind"] = "library";
    json["members"] = std::move(members);
    if (!walk->sound())
        json["end"] = end_text(*walk);
    print(json_dump(json) + "\n");
    return all_read ? exit_ok : exit_invalid;
}

Runner define_create(CLI::App& command)
{
    auto out = std::make_shared<std::string>();
    auto files = std::make_shared<std::vector<std::string>>();
    command.add_option("OUT", *out, "the library to write")->required();
    command.add_option("FILES", *files, "program, lookup and setup files, in order")->required();
    return [out, files] {
        reset_library_state();
        if (files->size() > static_cast<std::size_t>(max_library_files)) {
            error("Maximum number of files allowed is 200.");
            return exit_invalid;
        }
        for (const std::string& f : *files)
            library_list_add(f);
        if (valid_sys_files() != 1)
            return exit_invalid;
        return save_library_file(*out) == 1 ? exit_ok : exit_invalid;
    };
}

Runner define_list(CLI::App& command)
{
    auto lib = std::make_shared<std::string>();
    command.add_option("LIB", *lib, "the library")->required();
    return [lib] {
        std::vector<std::uint8_t> bytes;
        const auto walk = read_walk(*lib, bytes);
        if (!walk)
            return exit_invalid;
        int n = 0;
        for (const LIBRARY_MEMBER& m : walk->members)
            // A setup has no name: "-" keeps every line at five words.
            print(std::to_string(++n) + " " + member_kind_name(m) + " " +
                  (m.name.empty() ? std::string("-") : m.name) + " " + std::to_string(m.offset) +
                  " " + std::to_string(m.length) + "\n");
        if (!walk->sound()) {
            error(*lib + ": " + end_text(*walk));
            return exit_invalid;
        }
        return exit_ok;
    };
}

Runner define_extract(CLI::App& command)
{
    auto lib = std::make_shared<std::string>();
    auto number = std::make_shared<std::size_t>(0);
    auto out = std::make_shared<std::string>();
    command.add_option("LIB", *lib, "the library")->required();
    command.add_option("N", *number, "the member's number, from 1")
        ->required()
        ->check(CLI::PositiveNumber);
    command.add_option("OUT", *out, "the file to write")->required();
    return [lib, number, out] {
        if (write_library_member(*lib, *number - 1, *out) != 1) {
            error(*lib + ": no whole member " + std::to_string(*number) + " to write to " + *out);
            return exit_invalid;
        }
        return exit_ok;
    };
}

} // namespace

void register_library_kind()
{
    add_file_kind(FileKind{
        "library", {".lbk"}, is_library, library_info, library_dump, nullptr, nullptr, nullptr});
}

void register_library_command()
{
    add_subcommand(Subcommand{
        "library", "build, list and unpack libraries",
        "library create OUT FILES...   a library of the files, in order (as the librarian\n"
        "                              saves it)\n"
        "library list LIB              one line a member: number from 1, kind, name, offset,\n"
        "                              length\n"
        "library extract LIB N OUT     member N (from 1) as a file of its own",
        [](CLI::App& command) -> Runner {
            command.require_subcommand(1);
            auto runners = std::make_shared<std::vector<std::pair<CLI::App*, Runner>>>();
            CLI::App* create = command.add_subcommand("create", "a library of the files");
            runners->push_back({create, define_create(*create)});
            CLI::App* list = command.add_subcommand("list", "the members, one a line");
            runners->push_back({list, define_list(*list)});
            CLI::App* extract = command.add_subcommand("extract", "one member as a file");
            runners->push_back({extract, define_extract(*extract)});
            return [runners] {
                for (const auto& [sub, run] : *runners)
                    if (sub->parsed())
                        return run();
                return exit_usage;
            };
        }});
}

} // namespace kovra::tool
