#pragma once
// Line-by-line reading of a Gaussian output or a companion report: a cheap
// probe of each line's start, and free-form reads that begin on the line just
// probed and may run on into the lines after it.
#include <string>
#include <string_view>
#include <vector>

#include "textio/failure.hpp"
#include "textio/freeform.hpp"
#include "textio/textfile.hpp"

namespace x2q {

// Whether the line's first key.size() characters equal `key`, a shorter line
// counting as padded with blanks (what an (Aw) read and a comparison give).
inline bool line_has_key(std::string_view line, std::string_view key) {
  if (line.size() >= key.size()) return line.substr(0, key.size()) == key;
  if (line != key.substr(0, line.size())) return false;
  return key.find_first_not_of(' ', line.size()) == std::string_view::npos;
}

// Writes one free-form message line to standard output and stops the run.
[[noreturn]] inline void stop_with_message(std::string text) {
  TextFile::console_out().write_free({text});
  throw Stop{std::nullopt, std::move(text)};
}

// The current line of an open file. `number` counts the lines this cursor has
// read; it is the line number in the file when the cursor starts at its top.
struct LogCursor {
  explicit LogCursor(TextFile& f) : file(f) {}

  TextFile& file;
  std::string line;
  long number = 0;

  // The next line; false at end of file. The buffer is reused, so probing a
  // line costs no allocation once it has grown to the longest line.
  bool next() {
    if (file.try_read_line(line) != Outcome::Done) return false;
    ++number;
    return true;
  }

  // Free-form read starting with the current line; the lines it goes on to
  // become current in turn, so reading resumes after the last one it took.
  Outcome read_free_here(const std::vector<Ref>& refs) {
    bool first = true;
    return read_free(
        [this, &first](std::string& out) {
          if (first) {
            first = false;
          } else if (!next()) {
            return false;
          }
          out = line;
          return true;
        },
        refs);
  }

  // A failure of the run naming the file, and the line when the cursor
  // started at the top of the file.
  [[noreturn]] void fail(const std::string& what, bool with_line = true) const {
    std::string text = what + " in '" + file.name() + "'";
    if (with_line) text += " (line " + std::to_string(number) + ")";
    throw IoFailure(file.name(), text);
  }
};

}  // namespace x2q
