#pragma once
// Host commands of a run. The command text is kept as the user would read it,
// but nothing built from a file name ever reaches a shell: copies and deletes
// are done here, companions are started directly from the search path.
#include <string>
#include <string_view>

namespace x2q {

struct HostCommand {
  enum Kind { Copy, Delete, Program };
  Kind kind = Program;
  std::string text;     // assembled command, blank-padded to 72 (longer when needed)
  std::string source;   // Copy: the file copied; Delete: the file removed
  std::string target;   // Copy: the file replaced
  std::string program;  // Program: the command looked up on PATH
  std::string output;   // Program: file receiving its standard output ("" keeps ours)
  std::string leaves;   // Program: its fixed-name output, removed before it runs
};

// The pieces joined into a command text of at least 72 characters; never cut.
std::string command_text(std::string_view a, std::string_view b = {}, std::string_view c = {},
                         std::string_view d = {});

// copyword + middle + name + ending; source is the middle piece without its
// blanks, target is name + ending exactly as they stand.
HostCommand copy_command(std::string_view copyword, std::string_view middle, std::string_view name,
                         std::string_view ending);
// delword + rest; the file is rest without its blanks.
HostCommand delete_command(std::string_view delword, std::string_view rest);
// The companion programs: "pelvoran", "kortal" (as "kortal > NULL") and "vimbre".
HostCommand companion_command(std::string_view program);

// Carries out a command after flushing every open file and the console.
// Problems are warnings on standard error (see warnings_given).
void run_host_command(const HostCommand& cmd);

// Run-wide record of warnings given on standard error; they make the final
// exit status 1.
void warn(std::string_view message);
bool warnings_given();
void reset_warnings();

}  // namespace x2q
