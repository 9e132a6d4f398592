#pragma once
// Taking one member out of a library: the member lines of the "File
// Extraction" dialog, the hook through which that dialog lets the user
// choose, and the copy of the chosen member into a temporary file that the
// readers of program, lookup and setup files then read.

#include "library/library_file.h"
#include "platform/temp_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kovra {

// What the "File Extraction" dialog shows and works on. Built once when the
// dialog opens; the member bytes are taken from the library as it was then.
struct EXTRACT_FILE_LIST {
    std::string ptr;                     // the library being worked on
    std::vector<std::uint8_t> bytes;     // the library as read
    std::vector<LIBRARY_MEMBER> members; // those offered, in library order
    // One line per member ("Program (%s)", "Lookup (%s)", "Setup"), then
    // the end marker.
    std::vector<std::string> lines;
    int library_list_total = 1;
    int library_list_selection = 0;
    // The library could not be read whole: a bad kind letter, a member cut
    // short or a stated size of 0 before further data. The lines show the
    // members read up to there.
    bool damaged = false;

    // "Open" is enabled unless the end marker is selected.
    bool open_enabled() const;
    // A change of selection in the list.
    void select(int line);
};

// The dialog's line for a member. Names are the file's bytes as they stand.
std::string member_line(const LIBRARY_MEMBER& member);

// Reads the library and builds the dialog's list. wanted_kind 'I', 'R' or
// 'S' (either case) offers only members of that kind; 0 offers every
// member. The first line is selected. A library that cannot be read gives
// the end marker alone, marked damaged.
EXTRACT_FILE_LIST build_extract_file_list(const std::string& library_path, char wanted_kind = 0);

// Copies a member's bytes into a new temporary file in the system's
// temporary directory (unguessable name, mode 0600). The returned object
// removes the file when it goes unless keep() is called; nullopt when the
// file could not be made or written.
std::optional<TempFile> extract_member_to_temp_file(const EXTRACT_FILE_LIST& list,
                                                    std::size_t member);

// The dialog itself: shows the list modally (owner is the window it belongs
// to) and answers the index into list.members of the member the user opened,
// or -1 when the user cancelled or closed it. Any other answer counts as -1.
using ChooseLibraryMember = int (*)(void* owner, const EXTRACT_FILE_LIST& list);

// The answer when no dialog is plugged in (kovra-tool, tests): cancel.
int choose_no_library_member(void* owner, const EXTRACT_FILE_LIST& list);

struct LIBRARY_HOOKS {
    ChooseLibraryMember choose_library_member = &choose_no_library_member;
};

// Set once by the desktop program to its "File Extraction" dialog. Not part
// of the module state: resetting the state leaves the wiring alone.
extern constinit LIBRARY_HOOKS library_hooks;

// A member taken out of a library for a reader. result: 1 when the user
// chose a member and it was copied (file then holds it); -1 when the user
// cancelled; 0 when the library could not be read or the copy could not be
// made. The temporary file goes with this object, on every path.
struct LIBRARY_MEMBER_FILE {
    int result = 0;
    std::optional<TempFile> file;
    bool ok() const { return result == 1 && file.has_value(); }
    // The temporary file's path; empty unless ok().
    std::string path() const { return ok() ? file->path() : std::string(); }
};

// What a reader handed a library calls: offers the members of wanted_kind
// (0: all) in the dialog and copies the chosen one into a temporary file.
LIBRARY_MEMBER_FILE open_library_member(void* owner, const std::string& library_path,
                                        char wanted_kind);

// Writes member number index (from 0, counting every member, kind letters
// in either case) of the library to out_path, through a temporary file
// beside it: kovra-tool's "library extract". 1 when written; 0 when the
// library cannot be read, has no such whole member, or out_path cannot be
// written.
int write_library_member(const std::string& library_path, std::size_t index,
                         const std::string& out_path);

} // namespace kovra
