// convert's JSON input on arbitrary text: the parser and the program and
// setup readers of a dump must answer every input, and whatever they take
// must be something the writers can write and read back the same.

#include "common/json.h"
#include "program/program_file.h"
#include "program/program_json.h"
#include "program/program_model.h"
#include "setup/setup_json.h"
#include "setup/setup_model.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kovra;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<Json> json = json_parse(text, &why);
    if (!json)
        return 0;
    // A dump of what was parsed parses again to the same value.
    const std::optional<Json> again = json_parse(json_dump(*json));
    if (!again || *again != *json)
        std::abort();

    program = PROGRAM_STATE{};
    if (program_from_json(*json, &why)) {
        // Whatever a dump may say, the model stays within its limits.
        if (program.fields.count() > max_fields)
            std::abort();
        (void)build_program_image();
    }
    SETUP_OPTIONS read;
    if (setup_from_json(*json, read, &why)) {
        for (const SETUP_TEXT& t : setup_text_table)
            if ((read.*t.member).size() + 1 > t.capacity)
                std::abort();
    }
    return 0;
}
