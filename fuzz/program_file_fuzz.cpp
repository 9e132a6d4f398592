// The program file reader on arbitrary file content: every input must give
// one of the reader's answers and leave the model within its limits, and a
// program that loaded must save and load again to the same bytes.

#include "common/hand_over.h"
#include "fuzz_files.h"
#include "platform/temp_file.h"
#include "program/program_file.h"
#include "program/program_model.h"

#include <cstdint>
#include <string>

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
    const auto tmp = fuzz::input_file(data, size);
    if (!tmp)
        return 0;

    program = PROGRAM_STATE{};
    init_programming();
    // The library's member chooser hands the file itself back as a copy, so
    // the reader also meets a member whose byte count is wrong.
    hand_overs.choose_library_member = [](void*, const std::string& file, char,
                                          std::string& member) {
        return fuzz::copy_to_temp(file, member);
    };
    const int result = open_program_file(tmp->path());
    if (result != 1 && result != 0 && result != -1)
        __builtin_trap();
    if (!model_within_limits())
        __builtin_trap();

    if (result == 1) {
        // What was read is written back as it was (the save's own changes,
        // such as the counters, aside: build the image without them first).
        const std::vector<std::uint8_t> image = build_program_image();
        auto out = TempFile::create();
        if (!out)
            return 0;
        out->close();
        if (!write_file_atomically(out->path(), image))
            return 0;
        program = PROGRAM_STATE{};
        init_programming();
        if (open_program_file(out->path()) != 1 || build_program_image() != image)
            __builtin_trap();
    }
    program = PROGRAM_STATE{};
    return 0;
}
