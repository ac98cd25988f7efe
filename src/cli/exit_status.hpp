#pragma once
#include <functional>

namespace x2q {
// Runs the program for its command line and turns the way the run ended into
// console output and an exit status: 0 completed, 1 stopped or warned,
// 2 failed on a file (or a command line that cannot be taken).
int exit_status_of_run(int argc, const char* const* argv);
}  // namespace x2q
