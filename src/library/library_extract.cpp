#include "library/library_extract.h"

#include "library/library_list.h"

#include <cctype>
#include <cerrno>
#include <unistd.h>

namespace kovra {

constinit LIBRARY_HOOKS library_hooks;

bool EXTRACT_FILE_LIST::open_enabled() const
{
    return library_list_selection >= 0 &&
           static_cast<std::size_t>(library_list_selection) < members.size();
}

void EXTRACT_FILE_LIST::select(int line)
{
    if (line >= 0 && line < library_list_total)
        library_list_selection = line;
}

std::string member_line(const LIBRARY_MEMBER& member)
{
    switch (member.kind()) {
    case 'I':
        return "Program (" + member.name + ")";
    case 'R':
        return "Lookup (" + member.name + ")";
    default:
        return "Setup";
    }
}

EXTRACT_FILE_LIST build_extract_file_list(const std::string& library_path, char wanted_kind)
{
    EXTRACT_FILE_LIST list;
    list.ptr = library_path;
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(wanted_kind)));
    if (std::optional<std::vector<std::uint8_t>> bytes = read_whole_file(library_path)) {
        list.bytes = std::move(*bytes);
        LIBRARY_WALK walk = walk_library(list.bytes, KindLetters::either_case);
        list.damaged = !walk.sound();
        for (LIBRARY_MEMBER& m : walk.members) {
            if (wanted != 0 && m.kind() != wanted)
                continue;
            list.lines.push_back(member_line(m));
            list.members.push_back(std::move(m));
        }
    } else {
        list.damaged = true;
    }
    list.lines.push_back(library_end_marker);
    list.library_list_total = static_cast<int>(list.lines.size());
    list.library_list_selection = 0;
    return list;
}

std::optional<TempFile> extract_member_to_temp_file(const EXTRACT_FILE_LIST& list,
                                                    std::size_t member)
{
    if (member >= list.members.size())
        return std::nullopt;
    const LIBRARY_MEMBER& m = list.members[member];
    // The walk listed only members whose bytes are all there; check again,
    // as the list may have been built by someone else.
    if (m.offset > list.bytes.size() || m.length > list.bytes.size() - m.offset)
        return std::nullopt;
    std::optional<TempFile> tmp = TempFile::create(temp_directory(), "kovra-member-");
    if (!tmp)
        return std::nullopt;
    const std::uint8_t* p = list.bytes.data() + m.offset;
    std::uint64_t left = m.length;
    while (left > 0) {
        const ssize_t n = ::write(tmp->fd(), p, static_cast<std::size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        p += n;
        left -= static_cast<std::uint64_t>(n);
    }
    if (!tmp->close_checked())
        return std::nullopt;
    return tmp;
}

int choose_no_library_member(void*, const EXTRACT_FILE_LIST&)
{
    return -1;
}

LIBRARY_MEMBER_FILE open_library_member(void* owner, const std::string& library_path,
                                        char wanted_kind)
{
    LIBRARY_MEMBER_FILE out;
    const EXTRACT_FILE_LIST list = build_extract_file_list(library_path, wanted_kind);
    const ChooseLibraryMember choose = library_hooks.choose_library_member
                                           ? library_hooks.choose_library_member
                                           : &choose_no_library_member;
    const int chosen = choose(owner, list);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= list.members.size()) {
        out.result = -1;
        return out;
    }
    out.file = extract_member_to_temp_file(list, static_cast<std::size_t>(chosen));
    out.result = out.file ? 1 : 0;
    return out;
}

int write_library_member(const std::string& library_path, std::size_t index,
                         const std::string& out_path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = read_whole_file(library_path);
    if (!bytes)
        return 0;
    const LIBRARY_WALK walk = walk_library(*bytes, KindLetters::either_case);
    if (index >= walk.members.size())
        return 0;
    const LIBRARY_MEMBER& m = walk.members[index];
    const auto from = bytes->begin() + static_cast<std::ptrdiff_t>(m.offset);
    const std::vector<std::uint8_t> member(from, from + static_cast<std::ptrdiff_t>(m.length));
    return write_file_atomically(out_path, member) ? 1 : 0;
}

} // namespace kovra
