#pragma once
// Where the readers of programs, setups and lookup files hand over a file
// that is not one of their own: a library goes to the librarian's member
// chooser, an older-model file to its conversion. The readers see only this
// registry; the program's start (src/app) fills it, and a hand-over left
// empty answers as the reader's own "not usable" case. It is wiring, not
// state: resetting the modules' state leaves it as it is.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kovra {

struct HAND_OVERS {
    // Offers the members of kind (kind letter 'I' program, 'R' lookup, 'S'
    // setup) of the library at library_path. On 1 member_path names the
    // file to read: a new temporary copy of the chosen member that the
    // reader deletes, or library_path itself. 0: nothing usable; -1: the
    // user cancelled. owner is the window to place the chooser over.
    std::function<int(void* owner, const std::string& library_path, char kind,
                      std::string& member_path)>
        choose_library_member;
    // Whether the bytes are an older-model file of the reader's kind ('I'
    // program, 'S' setup, 'R' lookup), recognised by the older model's own
    // frame before any of the reader's rules look at bytes that, in such a
    // file, belong to compressed fields.
    std::function<bool(const std::vector<std::uint8_t>& bytes, char kind)> is_older_model_file;
    // The older-model conversions, each reading the file at path into the
    // module's memory and returning the reader's result.
    std::function<int(void* owner, const std::string& path)> convert_older_program;
    std::function<int(const std::string& path)> convert_older_setup;
    std::function<int(const std::string& path)> convert_older_lookup;
};

extern HAND_OVERS hand_overs;

// True when the older-model recogniser is plugged in and takes the bytes.
inline bool is_older_model_file(const std::vector<std::uint8_t>& bytes, char kind)
{
    return hand_overs.is_older_model_file && hand_overs.is_older_model_file(bytes, kind);
}

} // namespace kovra
