#pragma once
// Host commands of a run. Nothing built from a file name ever reaches a shell:
// copies and deletes are done here, companions are started directly from the
// search path.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace x2q {

struct HostCommand {
  enum Kind { Copy, Delete, Program };
  Kind kind = Program;
  std::string source;              // Copy: the file copied; Delete: the file removed
  std::string target;              // Copy: the file replaced
  bool read_back = false;          // Copy: a later step reads the target, so failing to write it ends the run
  std::string program;             // Program: the command looked up on PATH
  std::string output;              // Program: file receiving its standard output ("" keeps ours)
  std::string leaves;              // Program: its fixed-name output, removed before it runs
  std::optional<double> timeout;   // Program: seconds after which it is ended, with a warning; none: no limit
  std::vector<std::string> makes;  // Program: files the run copies or reads after it: there and not empty, or a warning
  std::function<std::string()> check;  // Program: "" or what is wrong with what it made (a warning), when it ran well
};

HostCommand copy_command(std::string source, std::string target, bool read_back = false);
HostCommand delete_command(std::string file);
// The companion programs: "pelvoran", "kortal" (standard output into NULL) and "vimbre".
HostCommand companion_command(std::string_view program, std::optional<double> timeout = std::nullopt);

// Carries out a command after flushing every open file and the console.
// Problems are warnings on standard error (see warnings_given); a read-back copy
// that cannot be written, or a copy whose old file cannot be kept, throws
// IoFailure naming it (the old file is left as it was). A companion runs in a
// process group of its own, ended whole on its timeout, and ends when the run
// is killed.
void run_host_command(const HostCommand& cmd);

}  // namespace x2q
