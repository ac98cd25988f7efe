#pragma once
// A quantum-chemistry output held as its lines: looked up back and forth by
// the readers whose data must be found by looking back from a later section
// (the frequency block fixes which geometry and energy belong to it), and gone
// through once, line by line, by the others.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diag/input_error.hpp"

namespace x2q {

// Longest line kept; the rest of a longer line is dropped (no output of the
// programs we read comes near it, and a binary file cannot exhaust memory).
inline constexpr std::size_t kMaxOutputLine = 4096;

struct OutputLines {
  std::string file;
  std::vector<std::string> lines;  // without line ends (LF, CR LF or CR)

  std::size_t size() const { return lines.size(); }
  const std::string& operator[](std::size_t i) const { return lines[i]; }

  // First index in [from, to) whose line contains `key`; nothing when none.
  std::optional<std::size_t> find(std::string_view key, std::size_t from, std::size_t to) const;
  // Last index in [from, to) whose line contains `key`.
  std::optional<std::size_t> rfind(std::string_view key, std::size_t from, std::size_t to) const;

  // An InputError at line index `i` (reported 1-based), or without a line.
  [[noreturn]] void fail_at(std::size_t i, const std::string& what) const;
  [[noreturn]] void fail(const std::string& what) const;
};

// Reads the whole file; throws InputError when it cannot be opened.
OutputLines read_output_lines(const std::string& file);

// The lines of an output one at a time, in order.
class OutputCursor {
 public:
  explicit OutputCursor(OutputLines out) : out_(std::move(out)) {}
  bool next() {
    if (at_ < out_.size()) return ++at_, true;
    ended_ = true;  // the current line becomes empty, as after reading past the end
    return false;
  }
  const std::string& line() const { return ended_ || at_ == 0 ? kNone : out_[at_ - 1]; }
  long number() const { return static_cast<long>(at_); }  // 1 for the first line
  const std::string& file() const { return out_.file; }

 private:
  inline static const std::string kNone;
  OutputLines out_;
  std::size_t at_ = 0;
  bool ended_ = false;
};

}  // namespace x2q
