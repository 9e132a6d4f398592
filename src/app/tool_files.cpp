// info, dump, check and convert: the file commands, which hand each file to
// the kind that recognises it (or, for convert, the kind of the output's
// extension).

#include "app/tool_registry.h"
#include "library/library_file.h"
#include "platform/temp_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <unistd.h>

namespace kovra::tool {

namespace {

// Whether the file's first byte that is not a blank or a line end is '{',
// as a JSON document's is; nullopt when it is no regular file or cannot be
// read.
std::optional<bool> starts_like_json(const std::string& path)
{
    const int fd = open_regular_file(path);
    if (fd < 0)
        return std::nullopt;
    std::uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            if (n < 0)
                return std::nullopt;
            return false;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const std::uint8_t c = buf[i];
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
                continue;
            ::close(fd);
            return c == '{';
        }
    }
}

const FileKind* kind_of_file(const std::string& path, int& status)
{
    const std::optional<FileHead> head = read_file_head(path);
    if (!head) {
        status = exit_invalid;
        return nullptr;
    }
    const FileKind* k = kind_of_head(*head);
    if (!k) {
        error(path + ": not a file kind this tool knows");
        status = exit_invalid;
    }
    return k;
}

// check of a file that is no program: whether the program reads it, as
// info says.
int check_by_info(const FileKind& k, const std::string& path)
{
    int status = exit_invalid;
    {
        const MutedOutput muted;
        status = k.info(path);
    }
    if (status == exit_ok)
        print(path + ": a valid " + k.kind + " file\n");
    else if (status == exit_partial)
        print(path + ": " + k.kind + " read part-way\n");
    else
        print(path + ": not a valid " + k.kind + " file\n");
    return status;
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
        "check", "a program's field rules and save refusals; whether any file reads",
        "Runs every field rule and every save refusal on a program file and prints\n"
        "each failure with its message, one a line. Exit status 1 when any fails.\n"
        "Any other file is read as the program reads it: exit status 0 when it is\n"
        "valid, 1 when not (as info says), 3 when an import stopped part-way.",
        [](const FileKind& k, const std::string& p) {
            return k.check ? k.check(p) : check_by_info(k, p);
        }));
    add_subcommand(
        Subcommand{"convert", "read IN and write OUT, the kind chosen by OUT's extension",
                   "Reads IN with the program's readers (a dump's JSON included) and writes OUT\n"
                   "with its writers. The output kind follows OUT's extension: .pgk program,\n"
                   ".cfk setup, .lkk lookup file (--ascii: in its Kovra ASCII form, whose name\n"
                   "line keeps the lookup's own name), .dat data file. A dBase or text IN is\n"
                   "imported with the options above. A file the program refuses is not\n"
                   "converted: exit status 1, nothing written, an existing OUT left as it was.\n"
                   "An import that stops part-way writes the records it kept, says so and\n"
                   "exits with status 3.",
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
    ReadFailure why_not = ReadFailure::none;
    const auto bytes =
        json_like == true ? read_whole_file(in, 65536, UINT64_MAX, &why_not) : std::nullopt;
    if (!json_like || (*json_like && !bytes)) {
        error(why_not == ReadFailure::out_of_memory ? "System out of memory!"
                                                    : "cannot read " + in);
        return exit_invalid;
    }
    if (bytes && looks_like_json(*bytes)) {
        std::string why;
        std::optional<Json> json;
        try {
            json = json_parse(std::string(bytes->begin(), bytes->end()), &why);
        } catch (const std::bad_alloc&) {
            error("System out of memory!");
            return exit_invalid;
        }
        if (!json || !from_json(*json, &why)) {
            error(in + ": " + why);
            return exit_invalid;
        }
        return exit_ok;
    }
    return read_file(in) ? exit_ok : exit_invalid;
}

bool FileHead::zero_from(std::uint64_t offset) const
{
    if (offset > size)
        return false;
    for (std::uint64_t i = offset; i < bytes.size(); ++i)
        if (bytes[static_cast<std::size_t>(i)] != 0)
            return false;
    if (whole())
        return true;
    // The rest from the disk in blocks, never all of it at once; a read
    // that fails is no zero.
    const LibraryFileBytes file(path);
    return file.is_open() && file.zero_from(std::max<std::uint64_t>(offset, bytes.size()));
}

std::optional<FileHead> read_file_head(const std::string& path)
{
    std::uint64_t size = 0;
    const int fd = open_regular_file(path, &size);
    if (fd < 0) {
        error("cannot read " + path);
        return std::nullopt;
    }
    FileHead head;
    head.path = path;
    head.size = size;
    const std::uint64_t want = size <= whole_head_limit ? size : large_head_size;
    try {
        head.bytes.resize(static_cast<std::size_t>(want));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        error("System out of memory!");
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < head.bytes.size()) {
        const ssize_t n = ::read(fd, head.bytes.data() + done, head.bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            error("cannot read " + path);
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done < head.bytes.size()) {
        // Cut short meanwhile: the file is what could be read.
        head.bytes.resize(done);
        head.size = done;
    }
    return head;
}

} // namespace kovra::tool
