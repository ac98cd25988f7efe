#pragma once
// The frame of every stand-in program: --help, the exit status and the last
// line on standard error.
//
//   0  done
//   1  bad input (InputError): the message names the file and line
//   2  a file that cannot be opened, read, written or closed (FileError),
//      standard output included, or no memory left
#include <functional>
#include <string>
#include <vector>

namespace suite {

inline constexpr int exit_done = 0;
inline constexpr int exit_bad_input = 1;
inline constexpr int exit_file_failure = 2;

// Runs `body` with the arguments after the program name. "--help" or "-h"
// prints `usage` and returns 0; any other argument beginning with "-" is a bad
// input. Failures are reported on standard error as "<program>: <what>".
// Standard output is flushed and checked before a 0 is returned.
int run_main(const char* program, const char* usage, int argc, char** argv,
             const std::function<void(const std::vector<std::string>&)>& body);

}  // namespace suite
