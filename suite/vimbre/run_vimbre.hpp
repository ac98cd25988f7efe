#pragma once
// The whole program: reads `input`, writes the table to `output`. Throws
// InputError for a malformed input and FileError for a file that cannot be
// read or written; on a failure of the input it leaves a one-line report in
// `output` in place of a table, so that a report left from an earlier species
// cannot pass for this one.
#include <string>

namespace vimbre {
void run_vimbre(const std::string& input, const std::string& output);
}
