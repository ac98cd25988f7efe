#pragma once
// How a routine ends a run without ending the process: main is the one place
// that turns these into console output and an exit status.
#include <optional>
#include <stdexcept>
#include <string>

namespace x2q {

// A stop: the routine has already written its message lines to standard output.
// With a stop text, main writes "STOP <text>" to standard error. Exit status 1.
struct Stop {
  std::optional<std::string> text;
};

// A failure to open, read or write a file that no routine gives a branch.
// main writes "x2quindarol: <what()>" to standard error. Exit status 2.
class IoFailure : public std::runtime_error {
 public:
  IoFailure(std::string file, const std::string& what_failed, long line = 0)
      : std::runtime_error(what_failed), file_(std::move(file)), line_(line) {}
  // The file as it was opened.
  const std::string& file() const { return file_; }
  // The line of the file where reading failed, when a reader knows it (else 0);
  // the message need not show it.
  long line() const { return line_; }

 private:
  std::string file_;
  long line_;
};

}  // namespace x2q
