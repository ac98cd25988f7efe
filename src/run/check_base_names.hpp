#pragma once
#include <string>
#include <vector>

namespace x2q {
// Stops the run before any species is processed when two entries of the
// configuration give the same base name for different files: their copies and
// template rows would overwrite each other. The same file listed twice is allowed.
void check_base_names(const std::string& cfgfile);
// The same for the files of the command line in several-file mode.
void check_base_names(const std::vector<std::string>& files);
}  // namespace x2q
