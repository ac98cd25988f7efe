#pragma once
// The working folder of an end-to-end run: tools/ holds the pelvoran stand-in
// and small shell scripts in place of the other companions, and goes first on
// PATH for the run.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/test_dirs.hpp"

namespace x2qtest {

// A shell script tools/<name> with `body`, replacing what was there.
inline void tool_script(const std::string& name, const std::string& body) {
  const std::string p = "tools/" + name;
  std::filesystem::remove(p);
  write_file(p, "#!/bin/sh\n" + body + "\n");
  ::chmod(p.c_str(), 0755);
}

// tools/ with the pelvoran stand-in, a kortal script with `kortal_body` and a
// vimbre script whose report is its input after one line.
inline void make_tools(const std::string& kortal_body) {
  std::filesystem::create_directory("tools");
  std::filesystem::create_symlink(bin_dir() / "pelvoran", "tools/pelvoran");
  tool_script("kortal", kortal_body);
  tool_script("vimbre", "{ echo vimbre report; cat vimbre.dat; } > vimbre.out");
}

// tools/ with the three stand-ins themselves; false (and no folder) when one is not built.
inline bool make_suite_tools() {
  for (const char* p : {"pelvoran", "kortal", "vimbre"})
    if (!std::filesystem::exists(bin_dir() / p)) return false;
  std::filesystem::create_directory("tools");
  for (const char* p : {"pelvoran", "kortal", "vimbre"})
    std::filesystem::create_symlink(bin_dir() / p, std::filesystem::path("tools") / p);
  return true;
}

// Small made-up logs of tests/fixtures/driver linked in under the given names.
inline void link_fixture_logs(const std::map<std::string, std::string>& as) {
  for (const auto& [name, log] : as) std::filesystem::create_symlink(fixture_dir() / "driver" / (log + ".log"), name);
}

// The converter run in `folder` with its tools first on PATH.
inline RunResult run_with_tools(const std::filesystem::path& folder, const std::vector<std::string>& args,
                                const std::string& input) {
  std::vector<std::string> argv = {(bin_dir() / "x2quindarol").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, input, (folder / "tools").string());
}

}  // namespace x2qtest
