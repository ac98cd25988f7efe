#pragma once
// Files put in place whole: written under a temporary name in the target's
// folder and renamed over the target, so a reader never meets half a file and a
// symbolic link planted at the target's name is replaced, never followed. The
// old file is replaced only once the new bytes are whole and the old ones kept.
#include <string>
#include <string_view>

namespace x2q {

// Appends what is left to read from `fd` to `bytes`; false (errno set) when a
// read fails.
bool read_all(int fd, std::string& bytes);

// A fresh, empty file beside `target` (its name returned: the target's name,
// ".x2q-" and six letters or digits), for writing and then commit_file. Throws
// IoFailure naming the target when it cannot be made.
std::string make_temporary_beside(const std::string& target);
// Whether a file name has the form of those temporaries.
bool is_own_temporary(std::string_view name);

// Renames `temp` over `target`. When `backup` is set and the target is a
// regular file whose bytes differ from the new ones, it is first kept as
// target~, with a note; a target~ with bytes of its own goes first to the next
// numbered backup target.~N~ (at most nine are kept: the oldest goes). When
// the old file cannot be kept (a folder at target~, say) the target is not
// replaced. Returns "" or why it failed (the temporary file is then removed).
std::string commit_file(const std::string& temp, const std::string& target, bool backup);

// Removes `target` after keeping a regular file there as target~ (as
// commit_file keeps one): "" or why it could not be kept (it is then left).
std::string set_aside(const std::string& target);

struct Replacement {
  std::string failed;         // "" or why the target was not replaced (it is then as it was)
  bool old_not_kept = false;  // the new bytes were whole, but the old file could not be kept
};
// The bytes put at `target` through a temporary file and commit_file.
Replacement replace_file(const std::string& target, std::string_view bytes, bool backup);

}  // namespace x2q
