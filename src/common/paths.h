#pragma once
// How the windows take paths apart and complete them: the working
// directories remember a path's folder, titles show its bare name, and a save
// adds the kind's extension to a name typed without one.

#include <string>

namespace kovra {

// Directory part of a path up to and including the last '/', or "" when the
// path has none. This is what the working directories remember.
std::string directory_part(const std::string& path);
// The bare name and extension: everything after the last '/'.
std::string bare_name(const std::string& path);

// The path a save writes: extension (".pgk") appended when the chosen path
// holds no "." at all, else the path as chosen.
std::string path_with_default_extension(const std::string& chosen, const std::string& extension);

// True when the bare name holds nothing before its first "." (".pgk", or a
// path ending in '/'): such a name would make a hidden file or none.
bool name_is_empty_before_extension(const std::string& path);
// What a save that refuses such a name tells the user.
inline const std::string empty_name_message =
    "A file name needs at least one character before its extension.";

} // namespace kovra
