#include "library/library_list.h"

#include "common/app_name.h"
#include "common/paths.h"
#include "library/library_file.h"
#include "platform/prompts.h"
#include "platform/temp_file.h"

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovra {

LIBRARY_STATE library;

void reset_library_state()
{
    library = LIBRARY_STATE{};
}

namespace {

constexpr std::size_t copy_block_size = 2048;

void update_total()
{
    library.library_list_total = static_cast<int>(library.library_files.size()) + 1;
}

// The selection as an index into library_files (size() for the marker).
std::size_t selected_index()
{
    const int s = library.library_list_selection;
    if (s < 0)
        return 0;
    const auto n = static_cast<std::size_t>(s);
    return n > library.library_files.size() ? library.library_files.size() : n;
}

bool is_regular_readable(const std::string& path)
{
    // A FIFO named like a member is no member file, and is not waited on.
    const int fd = open_regular_file(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The name under which the member's file is at hand in dir: the name
// itself, else a file whose name differs only in case (files made on the
// terminal's side keep upper-case names, files made here may not). Empty
// when there is none.
std::string file_at_hand(const std::string& dir, const std::string& name)
{
    // A name from the library that would reach outside its folder names no
    // file of it.
    if (name.find('/') != std::string::npos)
        return std::string();
    const std::string folder = dir.empty() ? std::string("./") : dir;
    if (is_regular_readable(folder + name))
        return name;
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return std::string();
    // Of several names that differ only in case, always the same one.
    std::string found;
    while (const dirent* e = ::readdir(d)) {
        const std::string candidate = e->d_name;
        if (::strcasecmp(candidate.c_str(), name.c_str()) == 0 &&
            (found.empty() || candidate < found) && is_regular_readable(folder + candidate))
            found = candidate;
    }
    ::closedir(d);
    return found;
}

// The whole file, read in copy blocks; nullopt when it cannot be opened or
// read, or is not a regular file.
std::optional<std::vector<std::uint8_t>> read_in_blocks(const std::string& path)
{
    return read_whole_file(path, copy_block_size);
}

// A listed file is fit for a library when its members are all whole and
// their kind letters are those the librarian reads back; what follows the
// last member (transfer padding, or a tail too short to be a member) is
// not part of it.
bool whole_system_file(const std::vector<std::uint8_t>& bytes, std::uint64_t& end)
{
    const LIBRARY_WALK walk = walk_library(bytes, KindLetters::upper_case);
    if (walk.members.empty() || !walk.sound())
        return false;
    end = walk.members_end();
    return true;
}

void listed_file_message(const std::string& before, const std::string& name,
                         const std::string& after, const std::string& caption)
{
    prompts().message_box(before + name + after, caption, Icon::Exclamation, Buttons::Ok);
}

} // namespace

std::vector<std::string> library_list_lines()
{
    std::vector<std::string> lines = library.library_files;
    lines.push_back(library_end_marker);
    return lines;
}

bool library_file_selected()
{
    const int s = library.library_list_selection;
    return s >= 0 && static_cast<std::size_t>(s) < library.library_files.size();
}

int library_file_count()
{
    return static_cast<int>(library.library_files.size());
}

bool library_list_full()
{
    return library_file_count() >= max_library_files;
}

void library_list_add(const std::string& name)
{
    library.library_files.push_back(name);
    library.library_list_selection = static_cast<int>(library.library_files.size()) - 1;
    update_total();
}

void library_list_insert(const std::string& name)
{
    const std::size_t at = selected_index();
    library.library_files.insert(library.library_files.begin() + static_cast<std::ptrdiff_t>(at),
                                 name);
    library.library_list_selection = static_cast<int>(at);
    update_total();
}

bool library_list_delete()
{
    if (!library_file_selected())
        return false;
    if (prompts().message_box("Delete File from Library?", appName, Icon::Question,
                              Buttons::YesNo) != Answer::Yes)
        return false;
    library.library_files.erase(library.library_files.begin() +
                                static_cast<std::ptrdiff_t>(selected_index()));
    update_total();
    return true;
}

std::string library_entry_path(const std::string& entry)
{
    if (entry.empty() || entry.front() == '/' || library.list_directory.empty())
        return entry;
    std::string dir = library.list_directory;
    if (dir.back() != '/')
        dir.push_back('/');
    return dir + entry;
}

int open_library_file(const std::string& library_file_name)
{
    library.library_files.clear();
    library.library_list_selection = 0;
    update_total();
    library.list_directory = directory_part(library_file_name);

    // Only the members' headers and names are read: a large library is
    // never taken into memory whole to rebuild its list.
    const LibraryFileBytes bytes(library_file_name);
    if (!bytes.is_open())
        return 0;
    const LIBRARY_WALK walk = walk_library(bytes, KindLetters::upper_case);
    for (const LIBRARY_MEMBER& member : walk.members) {
        const std::string name =
            file_at_hand(library.list_directory, member_file_name(member, library_file_name));
        if (name.empty())
            continue;
        // A list that cannot hold every member would lose the rest on the
        // next save.
        if (library_list_full())
            return 0;
        library_list_add(name);
    }
    return walk.sound() ? 1 : 0;
}

int valid_sys_files()
{
    for (const std::string& entry : library.library_files) {
        const std::optional<std::vector<std::uint8_t>> bytes =
            read_in_blocks(library_entry_path(entry));
        if (!bytes) {
            listed_file_message("The file ", entry, " not found. Could not add to Library!",
                                "File Not Found");
            return 0;
        }
        std::uint64_t end = 0;
        if (!whole_system_file(*bytes, end)) {
            listed_file_message("The file ", entry, " is not a Valid System File!",
                                "Invalid System File");
            return 0;
        }
    }
    return 1;
}

int save_library_file(const std::string& library_file_name)
{
    // Everything is gathered first: the library itself may be one of the
    // listed files, and a file that fails must leave the old library whole.
    std::vector<std::uint8_t> image;
    for (const std::string& entry : library.library_files) {
        const std::optional<std::vector<std::uint8_t>> bytes =
            read_in_blocks(library_entry_path(entry));
        std::uint64_t end = 0;
        if (!bytes || !whole_system_file(*bytes, end))
            return 0;
        image.insert(image.end(), bytes->begin(),
                     bytes->begin() + static_cast<std::ptrdiff_t>(end));
    }
    return write_file_atomically(library_file_name, image) ? 1 : 0;
}

} // namespace kovra
