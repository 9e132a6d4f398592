// The older model's files in kovra-tool: info of its programs (.PRG),
// setups (.CFG) with the transmit file (.XMT) beside them, and lookup files
// (.LKP); their dump is what the conversion makes of them, through the same
// readers the windows use, and convert writes them in this system's form.

#include "app/tool_registry.h"
#include "convert/luvan_frame.h"
#include "convert/luvan_lookup.h"
#include "convert/luvan_setup.h"
#include "platform/temp_file.h"

#include <filesystem>

namespace kovra::tool {

namespace {

const FileKind* kind_named(const std::string& name)
{
    for (const FileKind& k : file_kinds())
        if (k.kind == name)
            return &k;
    return nullptr;
}

int older_info(const std::string& path, char kind)
{
    const auto bytes = read_whole_file(path);
    if (!bytes) {
        error("cannot read " + path);
        return exit_invalid;
    }
    std::string text = std::string("kind: ") + luvan_kind_name(kind) + "\n";
    text += "size: " + std::to_string(bytes->size()) + " bytes\n";
    text += "checksum: none (the older model's files carry none)\n";
    if (kind == luvan_setup_kind) {
        const std::string xmt = luvan_transmit_path(path);
        std::error_code ec;
        text +=
            "transmit file: " + xmt + (std::filesystem::exists(xmt, ec) ? "" : " (missing)") + "\n";
    }
    if (kind == luvan_transmit_kind) {
        // No reader takes it alone, so no command does: it is part of its
        // setup file.
        print(text + "content: read with its setup file (.CFG) beside it; use that\n");
        return exit_invalid;
    }
    if (kind == luvan_program_kind || kind == luvan_setup_kind) {
        // Valid when the conversion makes a program or setup of it, as dump
        // and the windows would.
        const FileKind* k = kind_named(kind == luvan_program_kind ? "program" : "setup");
        if (!k || !k->as_json || !k->as_json(path)) {
            print(text + "content: not a usable older-model file\n");
            return exit_invalid;
        }
    }
    if (kind == luvan_lookup_kind) {
        // Counting needs no store: a sink without add_record_entry counts.
        const int n = read_luvan_lookup_sys_file(*bytes, LUVAN_LOOKUP_SINK{});
        if (n <= 0) {
            print(text + "content: not a usable older-model lookup file\n");
            return exit_invalid;
        }
        text += "records: " + std::to_string(n) + "\n";
    }
    print(text);
    return exit_ok;
}

// What the conversion makes of the file, dumped as the new kind is.
int older_dump(const std::string& path, char kind)
{
    if (kind == luvan_transmit_kind) {
        error(path + ": a transmit file is read with its setup file (.CFG) beside it; dump that");
        return exit_invalid;
    }
    const char* new_kind = kind == luvan_program_kind ? "program"
                           : kind == luvan_setup_kind ? "setup"
                                                      : "lookup";
    const FileKind* k = kind_named(new_kind);
    return k ? k->dump(path) : exit_invalid;
}

void add_older_kind(char kind, std::vector<std::string> extensions)
{
    add_file_kind(FileKind{
        luvan_kind_name(kind),
        std::move(extensions),
        [kind](const FileHead& h) {
            return h.whole() && !is_own_system_file(h.bytes) && luvan_file_kind(h.bytes) == kind;
        },
        [kind](const std::string& p) { return older_info(p, kind); },
        [kind](const std::string& p) { return older_dump(p, kind); },
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    });
}

} // namespace

void register_older_model_kinds()
{
    add_older_kind(luvan_program_kind, {".prg"});
    add_older_kind(luvan_setup_kind, {".cfg"});
    add_older_kind(luvan_transmit_kind, {".xmt"});
    add_older_kind(luvan_lookup_kind, {".lkp"});
}

} // namespace kovra::tool
