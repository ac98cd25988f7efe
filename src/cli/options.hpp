#pragma once
// The command line: options first, then the files. Each option is one entry of
// a table in options.cpp (its words, whether it takes a value, its help line and
// what it sets), so a new one is one entry there and one field here (or, for a choice the run
// steps take, in RunChoices).
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_choices.hpp"

namespace x2q {

struct RunOptions {
  bool help = false;
  bool version = false;
  std::vector<std::string> files;            // non-blank file arguments, in order
  bool check = false;                        // --check: report, write nothing
  bool json = false;                         // --json: the report as JSON
  std::map<std::size_t, std::string> scans;  // --scan FILE after a file: index in `files` -> scan
  RunChoices run;                            // what the run takes from the options
  std::vector<std::string> channels;         // --channel TS=A+B:C+D, each as given (repeatable)
  std::string diagram;                       // --diagram FILE.svg: the network's energy diagram; empty: none
};

// A command line that cannot be taken: names the offending argument. Exit status 2.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Options come before the files: the first argument that is not an option
// (or everything after "--") starts the file list. Blank arguments are passed
// over, so a blank first argument still means a batch run. Among the files,
// "--scan FILE" names a scan of the file before it (--check only).
RunOptions parse_options(const std::vector<std::string_view>& args);

// One line per option, for --help.
std::string options_help();

}  // namespace x2q
