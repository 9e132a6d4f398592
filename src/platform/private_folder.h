#pragma once
// A folder that only this user can change, for files whose names another
// user must not be able to take first: the single-copy lock and socket.
// A folder in a place every user may write (the temporary folder) is only
// trusted after lstat shows it is a real folder, not a link, owned by this
// user and not writable by the group or others; otherwise someone else made
// it or can change it, and what is inside could be theirs.

#include <string>
#include <sys/types.h>

namespace kovra {

enum class FolderCheck {
    ok,
    missing,            // nothing of that name
    not_a_folder,       // a file, a socket, ...
    link,               // a symbolic link, whatever it points to
    wrong_owner,        // owned by another user
    writable_by_others, // the group or others may create and remove names in it
};

// What lstat says of path, checked against the expected owner (this user,
// getuid(), in the program; a test may ask for another one).
FolderCheck check_private_folder(const std::string& path, uid_t owner);

// path as a private folder: created with mode 0700 when missing (its parent
// must exist), then checked. ok when it can be trusted.
FolderCheck make_private_folder(const std::string& path, uid_t owner);

// The folder for this user's single-copy files, in this order:
// $XDG_RUNTIME_DIR when it passes the check (the session's own folder),
// else "kovra-programmer-<uid>" in the temporary folder, else
// "kovra-programmer" in $XDG_CACHE_HOME (default ~/.cache), each created
// 0700 when missing and checked. Empty when none can be trusted.
std::string private_runtime_folder();

} // namespace kovra
