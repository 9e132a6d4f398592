// info, dump, check and convert: the file commands, which hand each file to
// the kind that recognises it (or, for convert, the kind of the output's
// extension).

#include "app/tool_registry.h"
#include "platform/temp_file.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace kovra::tool {

namespace {

// Whether the file's first byte that is not a blank or a line end is '{',
// as a JSON document's is; nullopt when it is no regular file or cannot be
// read.
std::optional<bool> starts_like_json(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return std::nullopt;
    }
    int c = 0;
    while ((c = std::getc(f)) == ' ' || c == '\n' || c == '\r' || c == '\t') {
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return std::nullopt;
    return c == '{';
}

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

// A command that takes one file and hands it to the file's kind; with
// import_options it also takes the importer's choices.
Subcommand one_file_command(std::string name, std::string summary, std::string help,
                            std::function<int(const FileKind&, const std::string&)> act,
                            bool import_options = false)
{
    return Subcommand{std::move(name), std::move(summary), std::move(help),
                      [act, import_options](CLI::App& command) -> Runner {
                          auto file = std::make_shared<std::string>();
                          command.add_option("FILE", *file, "the file")->required();
                          if (import_options)
                              add_import_options(command);
                          return [act, file] {
                              if (!take_import_options())
                                  return exit_usage;
                              int status = exit_ok;
                              const FileKind* k = kind_of_file(*file, status);
                              return k ? act(*k, *file) : status;
                          };
                      }};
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

} // namespace

void register_file_commands()
{
    add_subcommand(one_file_command(
        "info", "what kind of file it is and whether its checksum holds",
        "Prints the file's kind and its main facts, and whether its checksum holds.\n"
        "Exit status 1 when the file is not valid.",
        [](const FileKind& k, const std::string& p) { return k.info(p); }));
    add_subcommand(one_file_command(
        "dump", "the file's content as JSON on standard output",
        "Writes the whole file as JSON: the format's field names as keys, texts in the\n"
        "slash-hex notation (//, /0D), numbers as numbers; a lookup or data file's\n"
        "records as texts whose every character is one byte. A dBase or text file\n"
        "gives the records the import adds. 'convert' turns a dump back.",
        [](const FileKind& k, const std::string& p) { return k.dump(p); }, true));
    add_subcommand(one_file_command(
        "check", "a program's field rules and save refusals",
        "Runs every field rule and every save refusal on a program file and prints\n"
        "each failure with its message, one a line. Exit status 1 when any fails.",
        [](const FileKind& k, const std::string& p) {
            if (!k.check) {
                error(p + ": check applies to program files");
                return exit_invalid;
            }
            return k.check(p);
        }));
    add_subcommand(
        Subcommand{"convert", "read IN and write OUT, the kind chosen by OUT's extension",
                   "Reads IN with the program's readers (a dump's JSON included) and writes OUT\n"
                   "with its writers. The output kind follows OUT's extension: .pgk program,\n"
                   ".cfk setup, .lkk lookup file (--ascii: in its Kovra ASCII form), .dat data\n"
                   "file. A dBase or text IN is imported with the options above.",
                   [](CLI::App& command) -> Runner {
                       auto in = std::make_shared<std::string>();
                       auto out = std::make_shared<std::string>();
                       command.add_option("IN", *in, "the file to read")->required();
                       command.add_option("OUT", *out, "the file to write")->required();
                       add_import_options(command);
                       add_ascii_option(command);
                       return [in, out] {
                           if (!take_import_options())
                               return exit_usage;
                           const FileKind* k = kind_of_extension(*out);
                           if (!k || !k->convert) {
                               error("cannot tell the output kind from '" + *out +
                                     "'; known: " + kinds_list());
                               return exit_usage;
                           }
                           return k->convert(*in, *out);
                       };
                   }});
}

int read_convert_input(const std::string& in,
                       const std::function<bool(const Json& json, std::string* why)>& from_json,
                       const std::function<bool(const std::string& path)>& read_file)
{
    // Only a file that may be JSON is read whole here: the readers read the
    // others their own way.
    const std::optional<bool> json_like = starts_like_json(in);
    const auto bytes = json_like == true ? read_whole_file(in) : std::nullopt;
    if (!json_like || (*json_like && !bytes)) {
        error("cannot read " + in);
        return exit_invalid;
    }
    if (bytes && looks_like_json(*bytes)) {
        std::string why;
        const auto json = json_parse(std::string(bytes->begin(), bytes->end()), &why);
        if (!json || !from_json(*json, &why)) {
            error(in + ": " + why);
            return exit_invalid;
        }
        return exit_ok;
    }
    return read_file(in) ? exit_ok : exit_invalid;
}

} // namespace kovra::tool
