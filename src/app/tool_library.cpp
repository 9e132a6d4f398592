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

std::optional<LIBRARY_WALK> read_walk(const LibraryFileBytes& bytes, const std::string& path)
{
    if (!bytes.is_open()) {
        error("cannot read " + path);
        return std::nullopt;
    }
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

const FileKind* kind_named(const std::string& kind)
{
    for (const FileKind& fk : file_kinds())
        if (fk.kind == kind)
            return &fk;
    return nullptr;
}

// The member's dump as its kind's reader reads it from a temporary copy,
// written at the nesting of a library dump's "content"; null when it is not
// read. True when it was.
bool print_member_content(const LibraryFileBytes& bytes, const LIBRARY_MEMBER& m)
{
    constexpr int content_level = 3;
    const FileKind* k = kind_named(member_kind_name(m));
    auto tmp = TempFile::create();
    if (!k || !tmp || !bytes.copy_to(tmp->fd(), m.offset, m.length) || !tmp->close_checked()) {
        print("null");
        return false;
    }
    if (k->print_json) {
        const int status = k->print_json(tmp->path(), content_level);
        if (status != exit_ok && status != exit_partial) {
            print("null");
            return false;
        }
        return status == exit_ok;
    }
    const std::optional<Json> content = k->as_json ? k->as_json(tmp->path()) : std::nullopt;
    print(content ? json_dump(*content, 2, content_level) : std::string("null"));
    return content.has_value();
}

bool is_library(const FileHead& head)
{
    const LIBRARY_WALK walk =
        head.whole() ? walk_library(head.bytes, KindLetters::either_case)
                     : walk_library(LibraryFileBytes(head.path), KindLetters::either_case);
    // A damaged library is still a library (info says how it is damaged),
    // as the readers offer its members.
    return !walk.members.empty();
}

int library_info(const std::string& path)
{
    const LibraryFileBytes bytes(path);
    const auto walk = read_walk(bytes, path);
    if (!walk)
        return exit_invalid;
    std::string text = "kind: library\n";
    text += "size: " + std::to_string(bytes.size()) + " bytes\n";
    text += "members: " + std::to_string(walk->members.size()) + "\n";
    int n = 0;
    for (const LIBRARY_MEMBER& m : walk->members)
        text += "  " + std::to_string(++n) + " " + member_kind_name(m) +
                (m.name.empty() ? std::string() : " " + name_notation(m.name)) + ", offset " +
                std::to_string(m.offset) + ", length " + std::to_string(m.length) + "\n";
    text += "end: " + end_text(*walk) + "\n";
    print(text);
    return walk->sound() ? exit_ok : exit_invalid;
}

int library_dump(const std::string& path)
{
    const LibraryFileBytes bytes(path);
    const auto walk = read_walk(bytes, path);
    if (!walk)
        return exit_invalid;
    // Written member by member, as json_dump would lay out the whole.
    bool all_read = walk->sound();
    print("{\n  \"kind\": \"library\",\n  \"members\": ");
    if (walk->members.empty())
        print("[]");
    else
        print("[\n");
    std::size_t i = 0;
    for (const LIBRARY_MEMBER& m : walk->members) {
        Json head = Json::object();
        head["kind"] = member_kind_name(m);
        head["name"] = json_bytes(m.name);
        head["offset"] = m.offset;
        head["length"] = m.length;
        std::string text = "    {\n";
        for (auto it = head.begin(); it != head.end(); ++it)
            text += "      " + json_dump(Json(it.key())) + ": " + json_dump(*it) + ",\n";
        print(text + "      \"content\": ");
        if (!print_member_content(bytes, m))
            all_read = false;
        print(std::string("\n    }") + (++i < walk->members.size() ? ",\n" : "\n  ]"));
    }
    if (!walk->sound())
        print(",\n  \"end\": " + json_dump(Json(end_text(*walk))));
    print("\n}\n");
    if (!walk->sound())
        error(path + ": " + end_text(*walk));
    else if (!all_read)
        error(path + ": a member is not valid (its content is null)");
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
        const LibraryFileBytes bytes(*lib);
        const auto walk = read_walk(bytes, *lib);
        if (!walk)
            return exit_invalid;
        int n = 0;
        for (const LIBRARY_MEMBER& m : walk->members)
            // A setup has no name: "-" keeps every line at five words, as
            // the notation of a name's blanks and control bytes does.
            print(std::to_string(++n) + " " + member_kind_name(m) + " " +
                  (m.name.empty() ? std::string("-") : name_notation(m.name)) + " " +
                  std::to_string(m.offset) + " " + std::to_string(m.length) + "\n");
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
    add_file_kind(FileKind{"library",
                           {".lbk"},
                           is_library,
                           library_info,
                           library_dump,
                           nullptr,
                           nullptr,
                           nullptr,
                           nullptr});
}

void register_library_command()
{
    add_subcommand(Subcommand{
        "library", "build, list and unpack libraries",
        "library create OUT FILES...   a library of the files, in order (as the librarian\n"
        "                              saves it)\n"
        "library list LIB              one line a member: number from 1, kind, name, offset,\n"
        "                              length; a name's blanks, slashes and control bytes\n"
        "                              in the slash-hex notation (/20, //, /07)\n"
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
