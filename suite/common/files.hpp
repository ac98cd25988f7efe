#pragma once
// Whole-file reads and checked writes: every write and the close are checked,
// so a full disk is a FileError naming the file rather than a short file.
#include <string>
#include <string_view>

namespace suite {

// The bytes of the file; FileError when it cannot be opened or read.
std::string read_file(const std::string& path);

// Creates or replaces the file with `text` (through a temporary file beside
// it, renamed over it when whole); FileError when it cannot be created,
// written or closed.
void write_file(const std::string& path, std::string_view text);

}  // namespace suite
