// The library walk, the librarian's rebuild and save, and the member
// extraction on arbitrary file content: every input must give an answer;
// members lie inside the file one after the other; an extracted member is
// exactly its bytes; and a file the check accepts saves into a library that
// walks back to the same members.

#include "fuzz_files.h"
#include "library/library_extract.h"
#include "library/library_file.h"
#include "library/library_list.h"
#include "platform/temp_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::size_t wanted_choice = 0;

int choose_by_input(void*, const kovra::EXTRACT_FILE_LIST& list)
{
    if (list.lines.size() != list.members.size() + 1 || list.lines.back() != "<<END OF LIST>>")
        __builtin_trap();
    // Sometimes the end marker, which counts as cancel.
    return static_cast<int>(wanted_choice % (list.members.size() + 1));
}

void check_walk(const std::uint8_t* data, std::size_t size, const kovra::LIBRARY_WALK& walk)
{
    std::uint64_t at = 0;
    for (const kovra::LIBRARY_MEMBER& m : walk.members) {
        if (m.offset != at || m.length < kovra::system_header_size || m.length > size - m.offset)
            __builtin_trap();
        if (m.name.size() > kovra::member_name_size)
            __builtin_trap();
        at = m.offset + m.length;
    }
    if (walk.end_offset != at || (size > 0 && data == nullptr))
        __builtin_trap();
}

bool same_bytes(const std::vector<std::uint8_t>& a, const std::uint8_t* b, std::uint64_t n)
{
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = kovra::fuzz::input_file(data, size);
    if (!input)
        return 0;
    const std::vector<std::uint8_t> bytes(data, data + size);

    const kovra::LIBRARY_WALK strict = kovra::walk_library(bytes, kovra::KindLetters::upper_case);
    const kovra::LIBRARY_WALK either = kovra::walk_library(bytes, kovra::KindLetters::either_case);
    check_walk(bytes.data(), size, strict);
    check_walk(bytes.data(), size, either);
    if (strict.members.size() > either.members.size())
        __builtin_trap();

    // The chooser: members of one kind (or all), and one of them chosen.
    const char kinds[] = {0, 'I', 'R', 'S'};
    wanted_choice = size / 4;
    kovra::library_hooks.choose_library_member = &choose_by_input;
    {
        const kovra::LIBRARY_MEMBER_FILE member =
            kovra::open_library_member(nullptr, input->path(), kinds[size % 4]);
        if (member.result != 1 && member.result != -1 && member.result != 0)
            __builtin_trap();
        if (member.ok()) {
            const auto copy = kovra::read_whole_file(member.path());
            const kovra::EXTRACT_FILE_LIST list =
                kovra::build_extract_file_list(input->path(), kinds[size % 4]);
            const kovra::LIBRARY_MEMBER& m =
                list.members.at(wanted_choice % (list.members.size() + 1));
            if (!copy || !same_bytes(*copy, bytes.data() + m.offset, m.length))
                __builtin_trap();
        }
    }
    kovra::library_hooks = kovra::LIBRARY_HOOKS{};

    // The librarian's rebuild never lists more than it can hold.
    kovra::reset_library_state();
    const int opened = kovra::open_library_file(input->path());
    if ((opened != 0 && opened != 1) || kovra::library_file_count() > kovra::max_library_files)
        __builtin_trap();

    // The input as the one listed file of a new library.
    kovra::reset_library_state();
    kovra::library_list_add(input->path());
    auto target = kovra::TempFile::create();
    if (target) {
        target->close();
        const int valid = kovra::valid_sys_files();
        const int saved = kovra::save_library_file(target->path());
        if (valid != saved)
            __builtin_trap();
        if (saved == 1) {
            const auto library = kovra::read_whole_file(target->path());
            if (!library)
                __builtin_trap();
            const kovra::LIBRARY_WALK again =
                kovra::walk_library(*library, kovra::KindLetters::upper_case);
            if (!again.sound() || again.members.size() != strict.members.size() ||
                again.members_end() != library->size() ||
                !same_bytes(*library, bytes.data(), strict.members_end()))
                __builtin_trap();
        }
    }
    kovra::reset_library_state();
    return 0;
}
