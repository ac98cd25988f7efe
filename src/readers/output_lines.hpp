#pragma once
// An output as its lines, split at their ends (LF, CR LF or CR) by the text
// layer, whose line limit (16 MiB) holds: held whole, one buffer of the file's
// text and a view of each line, for the readers that look lines up back and
// forth by index or go over them with a cursor (the Gaussian reader's also
// takes free-form reads that run on over several lines); or read forward one
// line at a time through a bounded buffer, for the readers that go through an
// output once.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textio/failure.hpp"
#include "textio/free_form.hpp"

namespace x2q {

class TextFile;

// Whether the line's first key.size() characters equal `key`, a shorter line
// counting as padded with blanks (what an (Aw) read and a comparison give).
inline bool line_has_key(std::string_view line, std::string_view key) {
  if (line.size() >= key.size()) {
    // The second character tells most lines apart (most start with a blank)
    // without a call to compare.
    if (key.size() > 1 && line[1] != key[1]) return false;
    return line.substr(0, key.size()) == key;
  }
  if (line != key.substr(0, line.size())) return false;
  return key.find_first_not_of(' ', line.size()) == std::string_view::npos;
}

// The lines of one file, held in one buffer that copies share.
struct LogText {
  std::string file;  // the name it was opened under
  std::shared_ptr<const std::string> text;
  std::vector<std::string_view> lines;  // into *text

  std::size_t size() const { return lines.size(); }
  std::string_view operator[](std::size_t i) const { return lines[i]; }
  // First index in [from, to) whose line contains `key`; nothing when none.
  std::optional<std::size_t> find(std::string_view key, std::size_t from, std::size_t to) const;
  // Last index in [from, to) whose line contains `key`.
  std::optional<std::size_t> rfind(std::string_view key, std::size_t from, std::size_t to) const;
  // An InputError at line index `i` (reported 1-based), or without a line.
  [[noreturn]] void fail_at(std::size_t i, const std::string& what) const;
  [[noreturn]] void fail(const std::string& what) const;

  // From lines at hand (tests).
  static LogText of_lines(std::string file, const std::vector<std::string>& lines);
};
// Reads the whole file; throws IoFailure when it cannot be opened or read.
LogText read_log_text(const std::string& file);
// The same for the readers that stop with an InputError naming the file (and
// the line, for a line past the limit).
LogText read_output_lines(const std::string& file);

// A reader's stop: its message lines go to standard output, then a plain stop.
// Thrown inside a reader, which keeps it as a Complaint (record.hpp).
struct ReaderStop {
  std::vector<std::string> lines;
  std::string detail;  // the line on standard error that says what stopped the run
};
[[noreturn]] inline void stop_with_message(std::string text) {
  std::string detail = text;
  throw ReaderStop{{std::move(text)}, std::move(detail)};
}

// The current line of a LogText. The cursor starts before line `from` + 1.
class LogCursor {
 public:
  explicit LogCursor(const LogText& log, std::size_t from = 0) : log_(&log), at_(from) {}

  // The next line; false at the end of the file (the current line stays).
  bool next() {
    if (at_ >= log_->lines.size()) return false;
    line_ = log_->lines[at_++];
    return true;
  }
  std::string_view line() const { return line_; }
  // Lines before the cursor's next line: where another cursor carries on.
  std::size_t position() const { return at_; }
  // The line number of the current line in the file.
  long number() const { return static_cast<long>(at_); }
  const std::string& file() const { return log_->file; }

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
          out = line();
          return true;
        },
        refs);
  }

  // A failure of the run naming the file and, when `with_line`, the line in
  // the message; the failure carries the line either way.
  [[noreturn]] void fail(const std::string& what, bool with_line = true) const {
    std::string text = what + " in '" + log_->file + "'";
    if (with_line) text += " (line " + std::to_string(number()) + ")";
    throw IoFailure(log_->file, text, number());
  }

 private:
  const LogText* log_;
  std::size_t at_;
  std::string_view line_;
};

// The lines of an output one at a time, in order, read forward through the
// text layer's bounded buffer: memory does not grow with the file. The current
// line is a view valid until the next call of next() (a reader that keeps a
// line copies it), and its text is followed by a NUL byte, for the scans that
// stop at one (KeySieve); past the end it is empty. Throws InputError naming
// the file when it cannot be opened or a line is past the limit.
class OutputCursor {
 public:
  explicit OutputCursor(const std::string& file);
  ~OutputCursor();
  OutputCursor(const OutputCursor&) = delete;
  OutputCursor& operator=(const OutputCursor&) = delete;
  bool next();
  std::string_view line() const { return line_; }
  long number() const { return number_; }  // 1 for the first line
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::unique_ptr<TextFile> in_;
  std::string_view line_{""};  // "": a NUL follows even the empty line
  long number_ = 0;
  bool ended_ = false;
};

}  // namespace x2q
