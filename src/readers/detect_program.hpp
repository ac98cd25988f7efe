#pragma once
// Which quantum-chemistry program wrote an output, from its banner.
#include <string>

namespace x2q {

// Lines and bytes the banner search looks at: every program we read prints its
// banner within the first dozen lines; the margin covers job-script lines put
// before it.
inline constexpr int kDetectLines = 500;
inline constexpr long kDetectBytes = 256 * 1024;

// The name of the program (program_table.hpp) whose banner comes first in the
// file's first kDetectLines lines (and kDetectBytes bytes);
// "" when none does or the file cannot be read. The file name plays no part.
std::string detect_program(const std::string& file);

}  // namespace x2q
