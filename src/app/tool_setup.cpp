// Setup files (.cfk) in kovra-tool: info, dump, convert, and "new setup OUT"
// for the default setup.

#include "app/tool_registry.h"
#include "common/byte_order.h"
#include "common/checksum.h"
#include "common/json.h"
#include "platform/temp_file.h"
#include "setup/setup_file.h"
#include "setup/setup_json.h"
#include "setup/setup_model.h"

#include <cstdio>
#include <memory>
#include <string>

namespace kovra::tool {

namespace {

int setup_info(const std::string& path)
{
    const auto bytes = read_whole_file(path);
    if (!bytes) {
        error("cannot read " + path);
        return exit_invalid;
    }
    if (!is_setup_file(*bytes)) {
        error(path + ": not a setup file");
        return exit_invalid;
    }
    // Open Setup refuses such a file, so it is no setup file here either.
    SETUP_OPTIONS body;
    if (!read_setup_body(*bytes, body)) {
        error(path + ": not a valid setup file: too short for its 68 options");
        return exit_invalid;
    }
    const std::uint32_t L = read_be32(bytes->data());
    const bool valid = isvalid_checksum(*bytes, checksum_whole_file);
    std::string text = "kind: setup\n";
    text += "size: " + std::to_string(bytes->size()) + " bytes\n";
    text += "stated size: " + std::to_string(L) + "\n";
    if (bytes->size() > std::size_t{L} + 2)
        text += "zero padding: " + std::to_string(bytes->size() - L - 2) + " bytes\n";
    text += std::string("checksum: ") + (valid ? "valid" : "invalid") + "\n";
    print(text);
    return valid ? exit_ok : exit_invalid;
}

// Loads a setup file through the program's own reader; its messages go to
// standard error. The result is open_setup_file's.
int load(const std::string& path)
{
    reset_setups();
    return open_setup_file(path);
}

int setup_dump(const std::string& path)
{
    const int result = load(path);
    if (result != 1 && result != 255) {
        error(path + ": not a valid setup file");
        return exit_invalid;
    }
    // With a failed checksum the values read are still what the program
    // would hold, so they are shown; the exit status says the file is bad.
    print(json_dump(setup_to_json(setup)) + "\n");
    if (result != 1) {
        error(path + ": not a valid setup file; the dump shows what was read");
        return exit_invalid;
    }
    const auto bytes = read_whole_file(path);
    if (bytes && *bytes != setup_file_image(setup))
        error("note: " + path +
              " holds bytes that are not part of the setup (zero padding, or data after the "
              "texts); convert writes the setup without them");
    return exit_ok;
}

int setup_convert(const std::string& in, const std::string& out)
{
    const int read = read_convert_input(
        in,
        [](const Json& json, std::string* why) {
            reset_setups();
            return setup_from_json(json, setup, why);
        },
        // A setup whose checksum fails is not passed on under a new, sound
        // checksum.
        [](const std::string& path) { return load(path) == 1; });
    if (read != exit_ok)
        return read;
    return save_setup_file(out) ? exit_ok : exit_invalid;
}

} // namespace

void register_setup_kind()
{
    add_file_kind(FileKind{
        "setup",
        {".cfk"},
        // A setup, or one cut short in a transfer (its reader refuses it).
        [](const FileHead& h) {
            if (!h.whole())
                return false;
            const std::vector<std::uint8_t>& b = h.bytes;
            return is_setup_file(b) || (b.size() >= 5 && b[4] == 'S' && b[0] < 0x20 &&
                                        std::uint64_t{read_be32(b.data())} + 2 > b.size());
        },
        setup_info,
        setup_dump,
        nullptr,
        setup_convert,
        [](const std::string& path) -> std::optional<Json> {
            if (load(path) != 1)
                return std::nullopt;
            return setup_to_json(setup);
        },
        nullptr,
    });
}

void register_new_command()
{
    add_subcommand(Subcommand{
        "new", "a new file with the defaults (setup: the default setup)",
        "new setup OUT   writes the default setup, as Reset Setup leaves it, as a setup\n"
        "                file (.cfk).",
        [](CLI::App& command) -> Runner {
            auto kind = std::make_shared<std::string>();
            auto out = std::make_shared<std::string>();
            command.add_option("KIND", *kind, "what to make: setup")
                ->required()
                ->check(CLI::IsMember({"setup"}));
            command.add_option("OUT", *out, "the file to write")->required();
            // CLI11 keeps writing to kind until parsing ends: the runner holds it.
            return [kind, out] {
                reset_setups();
                return save_setup_file(*out) ? exit_ok : exit_invalid;
            };
        }});
}

} // namespace kovra::tool
