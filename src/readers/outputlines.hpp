#pragma once
// A quantum-chemistry output held as its lines, for the readers of programs
// whose data must be found by looking back from a later section (the
// frequency block fixes which geometry and energy belong to it).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/inputerror.hpp"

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

// Reads the whole file; a file that cannot be opened is an IoFailure.
OutputLines read_output_lines(const std::string& file);

// Blank-separated words of a line.
std::vector<std::string> split_words(std::string_view line);
// A whole word as a number (no trailing characters); nothing otherwise.
std::optional<double> parse_real(std::string_view word);
std::optional<int> parse_int(std::string_view word);
// The text after the first `key` in the line, its blanks trimmed ("" when absent).
std::string text_after(std::string_view line, std::string_view key);
std::string trim(std::string_view s);

// Atomic number of an element symbol, either case ("C", "cl", "CL"); 0 when unknown.
int atomic_number_of(std::string_view symbol);

}  // namespace x2q
