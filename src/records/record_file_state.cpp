#include "records/record_file_state.h"

#include <filesystem>

namespace kovra {

RECORD_FILE_STATE record_file;
constinit RECORD_FILE_HOOKS record_file_hooks;

void reset_record_file_state()
{
    record_file = RECORD_FILE_STATE{};
}

std::string cut_file_name(std::string_view name)
{
    return std::string(name.substr(0, record_file_name_length));
}

std::string base_file_name(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

LookupSaveForm record_default_save_form()
{
    return LookupSaveForm::system_file;
}

bool record_default_translate_choice(std::vector<FIELD_DESCRIPTOR>& fd_table, IMPORT_SWITCHES&)
{
    for (FIELD_DESCRIPTOR& f : fd_table)
        f.import_field = true;
    return true;
}

} // namespace kovra
