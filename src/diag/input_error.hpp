#pragma once
// A frequency-calculation output that lacks what a reader needs (truncated,
// unconverged, not a frequency job): names the file, the line where known,
// and what is missing. The driver turns it into a stop (exit 1).
#include <stdexcept>
#include <string>

namespace x2q {

// How every reader and the check say that a file holds no frequency calculation.
inline constexpr const char* kNotFrequencyOutput = "not a frequency-calculation output";

class InputError : public std::runtime_error {
 public:
  // line 0: no particular line (e.g. something missing from the whole file).
  InputError(std::string file, long line, const std::string& what)
      : std::runtime_error(compose(file, line, what)), file_(std::move(file)), line_(line), reason_(what) {}
  const std::string& file() const { return file_; }
  long line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  static std::string compose(const std::string& file, long line, const std::string& what) {
    return file + (line > 0 ? " line " + std::to_string(line) : std::string()) + ": " + what;
  }
  std::string file_;
  long line_;
  std::string reason_;
};

}  // namespace x2q
