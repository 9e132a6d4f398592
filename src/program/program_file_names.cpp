#include "program/program_file_names.h"

#include "common/paths.h"
#include "platform/file_dialogs.h"

namespace kovra {

std::string program_file_stem(const std::string& path)
{
    const std::string name = bare_name(path);
    return name.substr(0, name.find('.'));
}

bool stem_fits_terminal(const std::string& path)
{
    return program_file_stem(path).size() <= terminal_name_length;
}

std::string programming_title(const std::string& name)
{
    return "Programming (" + (name.empty() ? std::string("Untitled") : name) + ")";
}

std::string proposed_save_name(const std::string& title)
{
    const auto open = title.find('(');
    const auto close = title.find(')', open == std::string::npos ? 0 : open);
    std::string inside;
    if (open != std::string::npos && close != std::string::npos)
        inside = title.substr(open + 1, close - open - 1);
    return inside + ".pgk";
}

std::string program_save_path(const std::string& chosen)
{
    return path_with_default_extension(chosen, ".pgk");
}

} // namespace kovra
