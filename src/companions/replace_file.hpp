#pragma once
// Files put in place whole: written under a temporary name in the target's
// folder and renamed over the target, so a reader never meets half a file and a
// symbolic link planted at the target's name is replaced, never followed.
#include <string>
#include <string_view>

namespace x2q {

// Appends what is left to read from `fd` to `bytes`; false (errno set) when a
// read fails.
bool read_all(int fd, std::string& bytes);

// A fresh, empty file beside `target` (its name returned), for writing and then
// commit_file. Throws IoFailure naming the target when it cannot be made.
std::string make_temporary_beside(const std::string& target);

// Renames `temp` over `target`. When `backup` is set and the target is a
// regular file whose bytes differ from the new ones, it is first kept as
// target~ (replacing an older one), with a note. Returns "" or why it failed
// (the temporary file is then removed).
std::string commit_file(const std::string& temp, const std::string& target, bool backup);

// The bytes put at `target` through a temporary file and commit_file.
std::string replace_file(const std::string& target, std::string_view bytes, bool backup);

}  // namespace x2q
