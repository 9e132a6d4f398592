#pragma once
// Files the readers' fuzz targets share: the input as a file, and a copy of
// a file standing in for a library member.

#include "platform/temp_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unistd.h>

namespace kovra::fuzz {

// The input written whole to a closed temporary file; nullopt when it
// cannot be (the run is then skipped).
inline std::optional<TempFile> input_file(const std::uint8_t* data, std::size_t size)
{
    auto tmp = TempFile::create();
    if (!tmp)
        return std::nullopt;
    if (size && ::write(tmp->fd(), data, size) != static_cast<ssize_t>(size))
        return std::nullopt;
    tmp->close();
    return tmp;
}

// Copies the file at from to a temporary file handed over in to (removed
// when the reader drops it): 1 when done, else 0, as a member chooser
// answers.
inline int copy_to_temp(const std::string& from, std::optional<TempFile>& to)
{
    const auto bytes = read_whole_file(from);
    auto member = TempFile::create();
    if (!bytes || !member)
        return 0;
    member->close();
    if (!write_file_atomically(member->path(), *bytes))
        return 0;
    to = std::move(member);
    return 1;
}

} // namespace kovra::fuzz
