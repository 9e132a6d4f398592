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

int record_hand_over_unavailable_library(const std::string&, std::string&)
{
    return 0;
}

int record_hand_over_unavailable_luvan(const std::string&)
{
    return 0;
}

LookupSaveForm record_default_save_form()
{
    return LookupSaveForm::system_file;
}

} // namespace kovra
