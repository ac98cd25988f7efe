#pragma once
// The whole program: reads the input, writes the output, reports a failure on
// `err`. Returns the exit status: 0, 1 for a malformed input, 2 for a file
// that cannot be opened or written.
#include <ostream>
#include <string>

namespace vimbre {
int runvimbre(const std::string& input, const std::string& output, std::ostream& err);
}
