#pragma once
// The built converter's --check, run in the working directory, and the
// findings of one species of its JSON report.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_dirs.hpp"

namespace x2qtest {

inline RunResult run_check(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {(bin_dir() / "x2quindarol").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv);
}

inline bool has_finding(const nlohmann::json& species, const std::string& code) {
  for (const nlohmann::json& f : species.at("findings"))
    if (f.at("code") == code) return true;
  return false;
}

}  // namespace x2qtest
