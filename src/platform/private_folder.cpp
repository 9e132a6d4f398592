#include "platform/private_folder.h"

#include "platform/temp_file.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kovra {

FolderCheck check_private_folder(const std::string& path, uid_t owner)
{
    struct stat st {};
    // lstat: a link is refused as a link, never followed to a folder that
    // would pass.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0)
        return FolderCheck::missing;
    if (S_ISLNK(st.st_mode))
        return FolderCheck::link;
    if (!S_ISDIR(st.st_mode))
        return FolderCheck::not_a_folder;
    if (st.st_uid != owner)
        return FolderCheck::wrong_owner;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return FolderCheck::writable_by_others;
    return FolderCheck::ok;
}

FolderCheck make_private_folder(const std::string& path, uid_t owner)
{
    // Created with 0700 whatever the umask says (the umask can only take
    // bits away); an existing one is taken as it is found, and checked.
    if (!path.empty() && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return FolderCheck::missing;
    return check_private_folder(path, owner);
}

namespace {

// Room in a socket address for the folder and the names put in it
// ("kovra-programmer.sock" and the temporary name Qt binds first).
bool short_enough(const std::string& folder)
{
    constexpr std::size_t longest_name = 48;
    return folder.size() + longest_name < sizeof(sockaddr_un::sun_path);
}

std::string without_trailing_slash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string private_runtime_folder()
{
    const uid_t me = ::getuid();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') {
        const std::string folder = without_trailing_slash(runtime);
        if (short_enough(folder) && check_private_folder(folder, me) == FolderCheck::ok)
            return folder;
    }
    const std::string in_temp =
        without_trailing_slash(temp_directory()) + "/kovra-programmer-" + std::to_string(me);
    if (short_enough(in_temp) && make_private_folder(in_temp, me) == FolderCheck::ok)
        return in_temp;
    // Someone else holds that name in the temporary folder: the user's own
    // cache folder, which nobody else can write, still serves.
    std::string cache;
    if (const char* c = std::getenv("XDG_CACHE_HOME"); c && c[0] == '/')
        cache = without_trailing_slash(c);
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        cache = without_trailing_slash(home) + "/.cache";
    if (cache.empty() || !make_directories(cache))
        return std::string();
    const std::string in_cache = cache + "/kovra-programmer";
    if (short_enough(in_cache) && make_private_folder(in_cache, me) == FolderCheck::ok)
        return in_cache;
    return std::string();
}

} // namespace kovra
