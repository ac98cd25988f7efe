#pragma once
#include <string>

namespace x2q {
// The host's copy word and delete word, each a 5-character blank-padded text.
void opsystem(std::string& copyword, std::string& delword);
}  // namespace x2q
