// The setup file reader on arbitrary file content: every input must give one
// of the reader's answers, leave texts within their capacities, and a setup
// that loaded must save and load again to the same values.

#include "common/hand_over.h"
#include "fuzz_files.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"
#include "setup/setup_file.h"
#include "setup/setup_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Stands in for the library's member chooser: hands the library itself back
// as a copy, so the reader also meets data whose byte count is wrong.
int copy_as_member(const std::string& library, std::optional<kovra::TempFile>& member)
{
    return kovra::fuzz::copy_to_temp(library, member);
}

bool texts_within_capacity()
{
    for (const kovra::SETUP_TEXT& text : kovra::setup_text_table)
        if ((kovra::setup.*text.member).size() >= text.capacity)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kovra::reset_setups();
    kovra::hand_overs = kovra::HAND_OVERS{};
    int result = 0;
    if (size % 8 == 1) {
        // One input in eight goes through a file and the library member
        // path, where the reader meets data whose byte count is wrong.
        const auto tmp = kovra::fuzz::input_file(data, size);
        if (!tmp)
            return 0;
        kovra::hand_overs.choose_library_member = [](void*, const std::string& library, char,
                                                     std::optional<kovra::TempFile>& member) {
            return copy_as_member(library, member);
        };
        result = kovra::open_setup_file(tmp->path());
    } else {
        // The rest from memory, at the reader's own speed.
        result = kovra::open_setup_bytes(std::vector<std::uint8_t>(data, data + size), "fuzz.cfk");
    }
    if (result != 0 && result != 1 && result != 255)
        __builtin_trap();
    if (!texts_within_capacity())
        __builtin_trap();

    if (result == 1 || result == 255) {
        const kovra::SETUP_OPTIONS loaded = kovra::setup;
        const auto image = kovra::setup_file_image(loaded);
        kovra::SETUP_OPTIONS again;
        if (!kovra::read_setup_body(image, again) || !kovra::is_setup_file(image))
            __builtin_trap();
        for (const kovra::SETUP_OPTION& option : kovra::setup_option_table)
            if (again.*option.member != loaded.*option.member)
                __builtin_trap();
        for (const kovra::SETUP_TEXT& text : kovra::setup_text_table)
            if (again.*text.member != loaded.*text.member)
                __builtin_trap();
    }
    kovra::hand_overs = kovra::HAND_OVERS{};
    return 0;
}
