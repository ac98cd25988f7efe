#pragma once
// One line of a file as it stands, for a message that quotes it.
#include <string>

namespace x2q {

// The `n`th line (from 1) of a file as it stands, without its line end; "" when
// there is none.
std::string line_of_file(const std::string& file, long n);

}  // namespace x2q
