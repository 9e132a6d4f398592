#include "setup/setup_file.h"

#include "common/byte_order.h"
#include "common/checksum.h"
#include "common/hand_over.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"

#include <cctype>
#include <optional>

namespace kovra {

namespace {

const char* const open_caption = "Open File";

void warn(const char* text, const char* caption)
{
    prompts().message_box(text, caption, Icon::Exclamation, Buttons::Ok);
}

std::uint64_t stated_size(const std::vector<std::uint8_t>& file)
{
    return file.size() >= 4 ? read_be32(file.data()) : 0;
}

// Where the data that L accounts for ends, never past the file.
std::size_t data_end(const std::vector<std::uint8_t>& file)
{
    const std::uint64_t L = stated_size(file);
    return L < file.size() ? static_cast<std::size_t>(L) : file.size();
}

// Reads the options and texts; on success *end is where reading stopped.
// A text is cut at its capacity (the rest of it, up to its zero byte, is
// skipped so the texts after it stay in step) and at the end of the data;
// texts the data does not reach are empty. Only data too short for the
// options is refused.
bool read_body(const std::vector<std::uint8_t>& file, SETUP_OPTIONS& out, std::size_t* end)
{
    const std::size_t limit = data_end(file);
    if (limit < setup_texts_offset)
        return false;
    SETUP_OPTIONS read = out;
    for (const SETUP_OPTION& option : setup_option_table)
        read.*option.member = file[option.offset];
    std::size_t pos = setup_texts_offset;
    for (const SETUP_TEXT& text : setup_text_table) {
        std::string value;
        while (pos < limit) {
            const std::uint8_t b = file[pos++];
            if (b == 0)
                break;
            if (value.size() + 1 < text.capacity)
                value.push_back(static_cast<char>(b));
        }
        read.*text.member = std::move(value);
    }
    out = std::move(read);
    if (end)
        *end = pos;
    return true;
}

// Steps 4 to 7 of loading, on a file already known to be a setup file.
int load_setup_image(const std::vector<std::uint8_t>& file)
{
    SETUP_OPTIONS loaded = setup;
    if (!read_body(file, loaded, nullptr)) {
        warn("Not a Valid Setup File!", open_caption);
        return 0;
    }
    setup = std::move(loaded);
    if (!isvalid_checksum(file, checksum_whole_file)) {
        warn("Invalid Checksum in Setup File!", "Invalid Checksum");
        return 255;
    }
    return 1;
}

} // namespace

char setup_kind_of(const std::vector<std::uint8_t>& file)
{
    if (file.size() <= setup_kind_offset)
        return 0;
    return static_cast<char>(std::toupper(file[setup_kind_offset]));
}

SetupFileShape setup_file_shape(const std::vector<std::uint8_t>& file)
{
    if (file.size() <= setup_kind_offset)
        return SetupFileShape::too_short;
    const std::uint64_t whole = stated_size(file) + 2;
    if (whole == file.size())
        return SetupFileShape::single;
    if (whole < file.size()) {
        bool zeros = true;
        for (std::size_t i = static_cast<std::size_t>(whole); i < file.size() && zeros; ++i)
            zeros = file[i] == 0;
        if (zeros)
            return SetupFileShape::padded;
    }
    const char kind = setup_kind_of(file);
    if (file[2] == 0x7C || (kind != 'I' && kind != 'R' && kind != 'S'))
        return SetupFileShape::older_model;
    return SetupFileShape::library;
}

bool is_setup_file(const std::vector<std::uint8_t>& file)
{
    const SetupFileShape shape = setup_file_shape(file);
    return (shape == SetupFileShape::single || shape == SetupFileShape::padded) &&
           setup_kind_of(file) == setup_kind_letter;
}

bool read_setup_body(const std::vector<std::uint8_t>& file, SETUP_OPTIONS& out)
{
    return read_body(file, out, nullptr);
}

std::vector<std::uint8_t> setup_file_image(const SETUP_OPTIONS& options)
{
    std::vector<std::uint8_t> image(4, 0);
    image.push_back(static_cast<std::uint8_t>(setup_kind_letter));
    for (const SETUP_OPTION& option : setup_option_table)
        image.push_back(options.*option.member);
    for (const SETUP_TEXT& text : setup_text_table) {
        const std::string& value = options.*text.member;
        for (std::size_t i = 0; i < value.size() && i + 1 < text.capacity && value[i] != 0; ++i)
            image.push_back(static_cast<std::uint8_t>(value[i]));
        image.push_back(0);
    }
    const auto L = static_cast<std::uint32_t>(image.size());
    image[0] = static_cast<std::uint8_t>(L >> 24);
    image[1] = static_cast<std::uint8_t>(L >> 16);
    image[2] = static_cast<std::uint8_t>(L >> 8);
    image[3] = static_cast<std::uint8_t>(L);
    append_checksum(image, checksum_whole_file);
    return image;
}

std::vector<std::uint8_t> setup_file_image()
{
    return setup_file_image(setup);
}

bool save_setup_file(const std::string& path)
{
    // Built whole in memory and renamed over the old file only after a
    // complete write, so a full disk or a vanished folder never leaves a
    // half-written setup in place of the previous one.
    if (path.empty() || !write_file_atomically(path, setup_file_image(setup))) {
        warn("Cannot Save Setup File.\nFile Creation Error!", "Save File");
        return false;
    }
    return true;
}

int open_setup_file(const std::string& path)
{
    const std::optional<std::vector<std::uint8_t>> file = read_whole_file(path);
    if (!file) {
        warn("Cannot Open Setup File!", open_caption);
        return 0;
    }
    return open_setup_bytes(*file, path);
}

int open_setup_bytes(const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    const std::vector<std::uint8_t>* file = &bytes;
    // An older-model setup is known by its own frame first, before the
    // shape rules read its compressed fields as a byte count and a kind.
    const SetupFileShape shape =
        is_older_model_file(*file, 'S') ? SetupFileShape::older_model : setup_file_shape(*file);
    switch (shape) {
    case SetupFileShape::too_short:
        // Not even a byte count and a kind letter: nothing any reader of
        // this program could make sense of.
        warn("Not a Valid Setup File!", open_caption);
        return 0;
    case SetupFileShape::older_model:
        if (!hand_overs.convert_older_setup) {
            warn("Not a Valid Setup File!", open_caption);
            return 0;
        }
        return hand_overs.convert_older_setup(path);
    case SetupFileShape::library: {
        if (!hand_overs.choose_library_member) {
            warn("Not a Valid Setup File!", open_caption);
            return 0;
        }
        // The member's temporary copy, removed on every way out.
        std::optional<TempFile> copy;
        const int chosen = take_library_member(nullptr, path, setup_kind_letter, copy);
        if (chosen != 1)
            return chosen;
        const std::optional<std::vector<std::uint8_t>> member = read_whole_file(copy->path());
        if (!member) {
            warn("Cannot Open Setup File!", open_caption);
            return 0;
        }
        if (setup_kind_of(*member) != setup_kind_letter) {
            warn("Not a Valid Setup File!", open_caption);
            return 0;
        }
        return load_setup_image(*member);
    }
    case SetupFileShape::single:
    case SetupFileShape::padded:
        break;
    }
    if (setup_kind_of(*file) != setup_kind_letter) {
        warn("Not a Valid Setup File!", open_caption);
        return 0;
    }
    return load_setup_image(*file);
}

} // namespace kovra
