#pragma once
// Runs a piece of a test as an ordinary user, for the tests of what a file's
// permissions refuse (root reads and writes every file, and CI runs as root).

#include <functional>

namespace kovra::test {

// Runs body as an ordinary user: in this process when it is one already,
// else (as root) in a child that has given up root for "nobody" (uid and gid
// 65534). Returns body's answer; false when the child could not drop root.
// The child's own checks are not seen by the test: body returns what it found.
bool as_ordinary_user(const std::function<bool()>& body);

} // namespace kovra::test
