#pragma once
// Where the readers of programs, setups and lookup files hand over a file
// that is not one of their own: a library goes to the librarian's member
// chooser, an older-model file to its conversion. The readers see only this
// registry; the program's start (src/app) fills it, and a hand-over left
// empty answers as the reader's own "not usable" case. It is wiring, not
// state: resetting the modules' state leaves it as it is.

#include "platform/temp_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kovra {

struct HAND_OVERS {
    // Offers the members of kind (kind letter 'I' program, 'R' lookup, 'S'
    // setup) of the library at library_path. On 1 member holds a new
    // temporary copy of the chosen member: the reader owns it, and the file
    // is removed when the reader drops it, on every way out. 0: nothing
    // usable; -1: the user cancelled. owner is the window to place the
    // chooser over. Readers call it through take_library_member().
    std::function<int(void* owner, const std::string& library_path, char kind,
                      std::optional<TempFile>& member)>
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

// What a reader handed a library calls: the chosen member's temporary copy
// in member, owned by the caller, on 1; -1 when the user cancelled; 0 when
// nothing is usable: no chooser plugged in, or one that answered 1 without a
// copy (the library itself is never handed back, so a reader never removes
// the user's file).
int take_library_member(void* owner, const std::string& library_path, char kind,
                        std::optional<TempFile>& member);

// True when the older-model recogniser is plugged in and takes the bytes.
inline bool is_older_model_file(const std::vector<std::uint8_t>& bytes, char kind)
{
    return hand_overs.is_older_model_file && hand_overs.is_older_model_file(bytes, kind);
}

} // namespace kovra
