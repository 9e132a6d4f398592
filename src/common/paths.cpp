#include "common/paths.h"

namespace kovra {

std::string directory_part(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string bare_name(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string path_with_default_extension(const std::string& chosen, const std::string& extension)
{
    return chosen.find('.') == std::string::npos ? chosen + extension : chosen;
}

bool name_is_empty_before_extension(const std::string& path)
{
    const std::string name = bare_name(path);
    return name.empty() || name.front() == '.';
}

} // namespace kovra
