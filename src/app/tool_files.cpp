// info, dump, check and convert: the file commands, which hand each file to
// the kind that recognises it (or, for convert, the kind of the output's
// extension).

#include "app/tool_registry.h"
#include "platform/temp_file.h"

namespace kovra::tool {

namespace {

const FileKind* kind_of_file(const std::string& path, int& status)
{
    const auto bytes = read_whole_file(path);
    if (!bytes) {
        error("cannot read " + path);
        status = exit_invalid;
        return nullptr;
    }
    const FileKind* k = kind_of_bytes(*bytes);
    if (!k) {
        error(path + ": not a file kind this tool knows");
        status = exit_invalid;
    }
    return k;
}

int one_file(const std::vector<std::string>& args, const char* name,
             std::function<int(const FileKind&, const std::string&)> act)
{
    if (args.size() != 1) {
        error(std::string("usage: kovra-tool ") + name + " FILE");
        return exit_usage;
    }
    int status = exit_ok;
    const FileKind* k = kind_of_file(args[0], status);
    if (!k)
        return status;
    return act(*k, args[0]);
}

std::string kinds_list()
{
    std::string s;
    for (const FileKind& k : file_kinds()) {
        for (const std::string& e : k.extensions)
            s += (s.empty() ? "" : ", ") + e + " (" + k.kind + ")";
    }
    return s;
}

const Registrar info_cmd(Subcommand{
    "info", "info FILE", "what kind of file it is and whether its checksum holds",
    "Prints the file's kind and its main facts, and whether its checksum holds.\n"
    "Exit status 1 when the file is not valid.",
    [](const std::vector<std::string>& args) {
        return one_file(args, "info",
                        [](const FileKind& k, const std::string& p) { return k.info(p); });
    }});

const Registrar dump_cmd(Subcommand{
    "dump", "dump FILE", "the file's content as JSON on standard output",
    "Writes the whole file as JSON: the format's field names as keys, texts in the\n"
    "slash-hex notation (//, /0D), numbers as numbers. 'convert' turns it back.",
    [](const std::vector<std::string>& args) {
        return one_file(args, "dump",
                        [](const FileKind& k, const std::string& p) { return k.dump(p); });
    }});

const Registrar check_cmd(Subcommand{
    "check", "check FILE", "a program's field rules and save refusals",
    "Runs every field rule and every save refusal on a program file and prints\n"
    "each failure with its message. Exit status 1 when any fails.",
    [](const std::vector<std::string>& args) {
        return one_file(args, "check", [](const FileKind& k, const std::string& p) {
            if (!k.check) {
                error(p + ": check applies to program files");
                return exit_invalid;
            }
            return k.check(p);
        });
    }});

const Registrar convert_cmd(Subcommand{
    "convert", "convert IN OUT", "read IN and write OUT, the kind chosen by OUT's extension",
    "Reads IN with the program's readers (a dump's JSON included) and writes OUT\n"
    "with its writers. The output kind follows OUT's extension.",
    [](const std::vector<std::string>& args) {
        if (args.size() != 2) {
            error("usage: kovra-tool convert IN OUT");
            return exit_usage;
        }
        const FileKind* k = kind_of_extension(args[1]);
        if (!k || !k->convert) {
            error("cannot tell the output kind from '" + args[1] + "'; known: " + kinds_list());
            return exit_usage;
        }
        return k->convert(args[0], args[1]);
    }});

} // namespace

int read_convert_input(const std::string& in,
                       const std::function<bool(const Json& json, std::string* why)>& from_json,
                       const std::function<bool(const std::string& path)>& read_file)
{
    const auto bytes = read_whole_file(in);
    if (!bytes) {
        error("cannot read " + in);
        return exit_invalid;
    }
    if (looks_like_json(*bytes)) {
        std::string why;
        const auto json = Json::parse(std::string(bytes->begin(), bytes->end()), &why);
        if (!json || !from_json(*json, &why)) {
            error(in + ": " + why);
            return exit_invalid;
        }
        return exit_ok;
    }
    return read_file(in) ? exit_ok : exit_invalid;
}

} // namespace kovra::tool
