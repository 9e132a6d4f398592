// The program file reader on arbitrary file content: every input must give
// one of the reader's answers and leave the model within its limits, and a
// program that loaded must save and load again to the same bytes.

#include "common/hand_over.h"
#include "program/program_file.h"
#include "program/program_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

bool model_within_limits()
{
    using namespace kovra;
    if (program.fields.count() > max_fields ||
        program.field_list_total != program.fields.count() + 1)
        return false;
    if (program.lookup_string.size() > lookup_string_capacity)
        return false;
    if (program.program_header.sof_text_handle.size() > program_text_capacity ||
        program.program_header.eof_text_handle.size() > program_text_capacity)
        return false;
    for (const FIELD_DEFINITION& f : program.fields)
        for (const FIELD_TEXT& t : field_texts)
            if ((f.*t.member).size() > program_text_capacity)
                return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    program = PROGRAM_STATE{};
    init_programming();
    // From memory: the reader's own steps, tens of thousands of runs a
    // second. With no hand-overs plugged in, a library or an older-model
    // file is "nothing usable".
    hand_overs = HAND_OVERS{};
    const int result =
        open_program_bytes(nullptr, std::vector<std::uint8_t>(data, data + size), "fuzz.pgk");
    if (result != 1 && result != 0 && result != -1)
        __builtin_trap();
    if (!model_within_limits())
        __builtin_trap();

    if (result == 1) {
        // What was read is written back as it was (the save's own changes,
        // such as the counters, aside: build the image without them first).
        const std::vector<std::uint8_t> image = build_program_image();
        program = PROGRAM_STATE{};
        init_programming();
        if (open_program_bytes(nullptr, image, "again.pgk") != 1 || build_program_image() != image)
            __builtin_trap();
    }
    program = PROGRAM_STATE{};
    return 0;
}
