#pragma once
#include <string>

namespace x2q {
// Stops the run before any species is processed when two entries of the
// configuration give the same base name for different files: their copies and
// template rows would overwrite each other. The same file listed twice is allowed.
void check_base_names(const std::string& cfgfile);
}  // namespace x2q
