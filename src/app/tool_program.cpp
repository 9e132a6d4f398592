// Program files (.pgk) in kovra-tool: info, dump, check and convert.

#include "app/tool_registry.h"
#include "common/byte_order.h"
#include "common/checksum.h"
#include "common/json.h"
#include "platform/temp_file.h"
#include "program/program_file.h"
#include "program/program_json.h"
#include "program/program_load.h"
#include "program/program_model.h"
#include "program/program_rules.h"

#include <cstdio>
#include <string>

namespace kovra::tool {

namespace {

// A program file as this tool takes it: the kind letter 'I' and a byte
// count that matches the length, or is followed by zero padding only, or
// runs past the end (a program cut short, which the reader refuses). A
// file with other trailing bytes is a library.
bool is_program_file(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 5 || bytes[4] != 'I')
        return false;
    const std::uint64_t end = std::uint64_t{read_be32(bytes.data())} + 2;
    if (end > bytes.size())
        return bytes[0] < 0x20;
    for (std::size_t i = static_cast<std::size_t>(end); i < bytes.size(); ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Loads as the programming window does; the reader's messages go to
// standard error. The result is open_program_file's.
int load(const std::string& path)
{
    return load_program_file(path);
}

int program_info(const std::string& path)
{
    const auto bytes = read_whole_file(path);
    if (!bytes) {
        error("cannot read " + path);
        return exit_invalid;
    }
    if (!is_program_file(*bytes)) {
        error(path + ": not a program file");
        return exit_invalid;
    }
    const std::uint32_t L = read_be32(bytes->data());
    const int result = load(path);
    const PROGRAM_HEADER& h = program.program_header;
    std::string text = "kind: program\n";
    text += "size: " + std::to_string(bytes->size()) + " bytes\n";
    text += "stated size: " + std::to_string(L) + "\n";
    if (bytes->size() > std::size_t{L} + 2)
        text += "zero padding: " + std::to_string(bytes->size() - L - 2) + " bytes\n";
    text += std::string("checksum: ") + (isvalid_checksum(*bytes, 0) ? "valid" : "invalid") + "\n";
    if (result == 0) {
        text += "content: not a valid program\n";
        print(text);
        return exit_invalid;
    }
    text += "name: " + program_name(h) + "\n";
    text += "header fields: " + std::to_string(h.header_count) + " (" +
            std::to_string(h.stored_headers) + " stored, " + std::to_string(h.interactive_headers) +
            " interactive)\n";
    text += "record fields: " + std::to_string(h.record_count) + " (" +
            std::to_string(h.stored_records) + " stored, " + std::to_string(h.interactive_records) +
            " interactive)\n";
    text += "fields: " + std::to_string(program.fields.count()) + "\n";
    print(text);
    return result == 1 ? exit_ok : exit_invalid;
}

int program_dump(const std::string& path)
{
    const int result = load(path);
    if (result != 1 && result != -1) {
        error(path + ": not a valid program file");
        return exit_invalid;
    }
    // With a failed checksum the program read is still what the programming
    // window would hold, so it is shown; the exit status says the file is bad.
    print(json_dump(program_to_json()) + "\n");
    if (result != 1) {
        error(path + ": not a valid program file; the dump shows what was read");
        return exit_invalid;
    }
    const auto bytes = read_whole_file(path);
    if (bytes && *bytes != build_program_image())
        error("note: " + path +
              " holds bytes that are not part of the program (zero padding, or data after the "
              "last field); convert writes the program without them");
    return exit_ok;
}

int program_check(const std::string& path)
{
    const int result = load(path);
    if (result != 1 && result != -1) {
        error(path + ": not a valid program file");
        return exit_invalid;
    }
    int failures = 0;
    int n = 0;
    for (const FIELD_DEFINITION& f : program.fields) {
        ++n;
        for (const RULE_FAILURE& r : field_rule_failures(editor_values_of(f))) {
            print("field " + std::to_string(n) + ": rule " + std::to_string(r.rule) + ": " +
                  one_line(r.message) + "\n");
            ++failures;
        }
    }
    std::vector<RULE_FAILURE> refusals = all_save_refusals_before_encoding();
    const ENCODE_NOTES notes = encode_global_data_options();
    for (const RULE_FAILURE& r : all_save_refusals_after_encoding(notes))
        refusals.push_back(r);
    for (const RULE_FAILURE& r : refusals) {
        print("save: refusal " + std::to_string(r.rule) + ": " + one_line(r.message) + "\n");
        ++failures;
    }
    if (failures == 0)
        print("all field rules and save checks pass\n");
    return failures == 0 && result == 1 ? exit_ok : exit_invalid;
}

int program_convert(const std::string& in, const std::string& out)
{
    const int read = read_convert_input(
        in,
        [](const Json& json, std::string* why) {
            program = PROGRAM_STATE{};
            if (!program_from_json(json, why))
                return false;
            const GLOBAL_DATA_OPTIONS options = program.data_options;
            take_program_as_loaded();
            program.data_options = options;
            return true;
        },
        [](const std::string& path) {
            const int result = load(path);
            // A program whose checksum fails is not passed on under a new,
            // sound checksum.
            if (result == 0)
                error(path + ": not a valid program file");
            return result == 1;
        });
    if (read != exit_ok)
        return read;
    return save_program_file(out) == 1 ? exit_ok : exit_invalid;
}

} // namespace

void register_program_kind()
{
    add_file_kind(FileKind{
        "program",
        {".pgk"},
        // A program is small: one longer than the tool reads whole for its
        // kind is none.
        [](const FileHead& h) { return h.whole() && is_program_file(h.bytes); },
        program_info,
        program_dump,
        program_check,
        program_convert,
        [](const std::string& path) -> std::optional<Json> {
            if (load(path) != 1)
                return std::nullopt;
            return program_to_json();
        },
        nullptr,
    });
}

} // namespace kovra::tool
