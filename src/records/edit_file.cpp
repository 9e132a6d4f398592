#include "records/edit_file.h"

#include "common/byte_order.h"
#include "common/hand_over.h"
#include "platform/temp_file.h"
#include "records/kovra_ascii_file.h"
#include "records/lookup_sys_file.h"
#include "records/record_file_state.h"
#include "records/record_lines.h"
#include "records/record_messages.h"
#include "records/record_store.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {

namespace {

bool letter_is(int byte, char upper)
{
    return byte == upper || byte == upper + ('a' - 'A');
}

// True when at least one byte remains from the position on and every one
// of them is zero: padding added by a block transfer.
bool is_null_padded(RecordInput& file)
{
    bool any = false;
    for (;;) {
        std::size_t available = 0;
        const std::uint8_t* p = file.peek(available);
        if (available == 0)
            return any;
        for (std::size_t i = 0; i < available; ++i)
            if (p[i] != 0)
                return false;
        any = true;
        file.consume(available);
    }
}

// Reads the lookup system file at path; only its stated size when more
// follows (a transfer's zero padding, which is no part of it).
int read_lookup_sys_path(const std::string& path, std::uint64_t stated = UINT64_MAX)
{
    ReadFailure why = ReadFailure::none;
    const std::uint64_t take = stated >= lookup_header_size ? stated : UINT64_MAX;
    const std::optional<std::vector<std::uint8_t>> image = read_file_start(path, take, &why);
    if (!image && why == ReadFailure::out_of_memory) {
        report_out_of_memory();
        return -1;
    }
    if (!image) {
        warn_user("Cannot Open File!", "Open File");
        return 0;
    }
    return read_lookup_sys_file(*image);
}

// Whether target can be written: an existing file we may write, or a new
// one in a folder we may write.
bool can_create(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) == 0;
    std::filesystem::path dir = std::filesystem::path(target).parent_path();
    if (dir.empty())
        dir = std::filesystem::path(".");
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// Asks before records are cut to fit the form; true to go on.
bool agree_to_cut(std::uint32_t unfit, bool ascii_form)
{
    if (unfit == 0)
        return true;
    const std::string text =
        std::to_string(unfit) +
        (ascii_form ? " record(s) longer than 250 characters or holding a line break cannot be "
                      "saved whole in this file.\nSave them cut to 250 characters and at the "
                      "line break?"
                    : " record(s) longer than 250 characters cannot be saved whole in a lookup "
                      "file.\nSave them cut to 250 characters?");
    return prompts().message_box(text, "Save File", Icon::Question, Buttons::YesNo) == Answer::Yes;
}

} // namespace

int read_edit_file(const std::string& file_name, int file_type)
{
    return read_edit_file(file_name, file_type, record_file_hooks.translate_database_file);
}

int read_edit_file(const std::string& file_name, int file_type, const TranslateChoice& choose)
{
    RecordInput file;
    if (!file.open(file_name)) {
        warn_user("Cannot Open File!", "Open File");
        return 0;
    }
    const bool lookup = file_type == lookup_file_type;
    // An older-model lookup file is known by its own frame first: its first
    // byte may pass for a dBase version and its kind field for anything.
    // The frame's length (two bytes, low first, plus one) is a cheap gate
    // before the whole file is read for the full test.
    if (lookup && hand_overs.is_older_model_file) {
        std::array<std::uint8_t, 2> frame{};
        if (file.read(frame.data(), frame.size()) == frame.size() &&
            ((frame[0] | (frame[1] << 8)) + 1 - file.size()) % 65536 == 0) {
            const std::optional<std::vector<std::uint8_t>> bytes = read_whole_file(file_name);
            if (bytes && is_older_model_file(*bytes, 'R')) {
                file.close();
                return hand_overs.convert_older_lookup ? hand_overs.convert_older_lookup(file_name)
                                                       : 0;
            }
        }
        file.seek(0);
    }
    std::array<std::uint8_t, 5> head{};
    const std::size_t head_size = file.read(head.data(), head.size());
    const std::uint64_t S = head_size >= 4 ? read_be32(head.data()) : 0;
    const std::uint64_t F = file.size();
    const int at2 = head_size > 2 ? head[2] : -1;
    const int at4 = head_size > 4 ? head[4] : -1;

    // A lookup system file of 50 MB or more starts with a byte that is also
    // a dBase version (its size's top byte is 3, 4 or 5). One whose stated
    // size is its length, or whose rest is padding, is that lookup file: a
    // dBase header would need its date to spell the file's exact length.
    bool sized_lookup_file = false;
    if (lookup && at4 == lookup_kind_letter && S <= F && S >= lookup_header_size) {
        file.seek(S);
        sized_lookup_file = S == F || is_null_padded(file);
    }
    if (!sized_lookup_file && is_dbase_file(file)) {
        record_file.sys_file_name = cut_file_name(base_file_name(file_name));
        return read_dbase_file(file, choose);
    }
    record_file.data_program_name.clear();

    file.seek(0);
    std::array<char, kovra_ascii_line_size> line{};
    std::size_t length = 0;
    bool cut = false;
    const bool has_line = read_line(file, line.data(), line.size(), &length, &cut) == 1;
    if (has_line && length == 1 && letter_is(line[0], lookup ? 'L' : 'D'))
        return read_kovra_ascii_form(file, file_type);

    if (lookup && (letter_is(at4, 'R') || letter_is(at4, 'I') || letter_is(at4, 'S')) &&
        at2 != '{' && S < F) {
        // A stated size past the file's end is a cut-short single file, not
        // a library: it goes to the readers below, which refuse it.
        file.seek(S);
        if (is_null_padded(file))
            return read_lookup_sys_path(file_name, S);
        // The member's temporary copy, removed when the reading is done.
        std::optional<TempFile> member;
        const int chosen = take_library_member(nullptr, file_name, 'R', member);
        if (chosen != 1)
            return chosen;
        return read_lookup_sys_path(member->path());
    }
    if (lookup && letter_is(at4, 'R'))
        return read_lookup_sys_path(file_name);
    if (lookup && at2 == '{') {
        file.close();
        return hand_overs.convert_older_lookup ? hand_overs.convert_older_lookup(file_name) : 0;
    }
    return read_text_ascii_file(file, choose);
}

int write_edit_file(const std::string& file_name, int file_type)
{
    const LookupSaveForm form = file_type == lookup_file_type
                                    ? record_file_hooks.choose_lookup_save_form()
                                    : LookupSaveForm::ascii_file;
    return write_edit_file(file_name, file_type, form);
}

int write_edit_file(const std::string& file_name, int file_type, LookupSaveForm form)
{
    const std::string base = base_file_name(file_name);
    if (file_type != lookup_file_type)
        form = LookupSaveForm::ascii_file;
    if (form == LookupSaveForm::cancelled)
        return 0;
    if (!can_create(file_name)) {
        warn_user("Cannot Save File.\nFile Creation Error!", "Save File");
        return 0;
    }
    // The records are sized (a lookup system file) or the image built (the
    // ASCII form) first: that tells how many records the form cuts, and the
    // user decides before anything is written.
    std::uint32_t cut = 0;
    if (form == LookupSaveForm::system_file)
        return save_lookup_sys_file(file_name,
                                    [](std::uint32_t unfit) { return agree_to_cut(unfit, false); });
    std::string image;
    if (!build_kovra_ascii_image(file_type, base, image, &cut))
        return -1;
    if (!agree_to_cut(cut, true))
        return 0;
    return write_file_atomically(file_name, image) ? 1 : -1;
}

} // namespace kovra
