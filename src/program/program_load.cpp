#include "program/program_load.h"

#include "program/lookup/lookup_dialog_state.h"
#include "program/program_file.h"
#include "program/program_model.h"

namespace kovra {

void take_program_as_loaded()
{
    decode_global_data_options(true);
    take_lookup_target_after_load(program);
}

int load_program_file(const std::string& path, void* owner)
{
    free_prog_memory();
    init_programming();
    const int result = open_program_file(owner, path);
    if (result == 1 || result == -1)
        take_program_as_loaded();
    return result;
}

} // namespace kovra
