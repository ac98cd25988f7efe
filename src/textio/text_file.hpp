#pragma once
// Files of lines. Lines written end in CR LF (LF on the console); lines read
// end in LF, CR LF or a lone CR. The "no branch" operations throw IoFailure
// naming the file; the try_ forms return the outcome for callers with a branch.
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/failure.hpp"
#include "textio/layout.hpp"

namespace x2q {

enum class OpenMode { MustExist, MustNotExist, CreateOrReplace, Append };

class TextFile {
 public:
  // Opens a file on disk; throws IoFailure when the open fails. MustExist
  // opens for reading, and the file must be a regular one (a FIFO or a device
  // in place of a log or configuration is a failure, not a wait). The other
  // modes open for writing: MustNotExist creates a new file, CreateOrReplace
  // puts a new file in place of a regular file or link of that name (never
  // writing through the link), Append writes after its end.
  TextFile(std::string name, OpenMode mode);
  // Opens, or returns nothing when the open fails (for the one branch on an open).
  static std::unique_ptr<TextFile> try_open(std::string name, OpenMode mode);
  // The console: standard input and standard output (lines end in LF).
  static TextFile& console_in();
  static TextFile& console_out();
  // A file over a caller's stream, for tests (writes end in `eol`).
  TextFile(std::istream& in, std::string name);
  TextFile(std::ostream& out, std::string name, std::string eol = "\n");

  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  const std::string& name() const;
  // Lines consumed so far: after a read, the number of the last line it took.
  long line_number() const;

  // Lines longer than this are a failure naming the file and line, so that a
  // file without line ends cannot grow one line without bound.
  static constexpr std::size_t kMaxLine = std::size_t{16} << 20;

  // Reading. Each consumes lines as the rules say. read_line gives the line's
  // text as it stands, without its line end (no blank padding).
  Outcome try_read_line(std::string& line);
  // The same line without a copy, for a reader that passes over most lines:
  // a view valid until the next use of this file, its text followed by a NUL
  // byte (for a scan that stops at one).
  Outcome try_read_view(std::string_view& line);
  Outcome try_read_layout(const Layout& layout, const std::vector<Ref>& refs);
  Outcome try_read_free(const std::vector<Ref>& refs);
  void read_line(std::string& line);
  // The rest of the file at once, for a reader that goes over it more than
  // once: `text` receives its bytes and `lines` views of its lines, without
  // their line ends, into `text` (valid while `text` is neither changed nor moved).
  void read_all_lines(std::string& text, std::vector<std::string_view>& lines);
  void read_layout(const Layout& layout, const std::vector<Ref>& refs);
  void read_free(const std::vector<Ref>& refs);
  // What the no-branch read throws after a try_ read ended in `o` (EndOfFile
  // or BadValue), for a caller that raises it later.
  IoFailure read_failure(Outcome o) const;
  void rewind();  // the next read takes the first line

  // Writing: one line each. Devices and pipes get each line at once. Lines to
  // a regular file are held back until flush, flush_all or close, so a failure
  // such as a full disk is reported there; when the object goes without
  // close, they are sent but a failure is not reported (close is what reports it).
  void write_line(std::string_view text);
  void write_layout(const Layout& layout, const std::vector<Item>& items);
  void write_free(const std::vector<Item>& items);

  void flush();
  // Flushes and closes; throws IoFailure when the data cannot be written. Any
  // later use throws IoFailure. Closing the console only flushes it.
  void close();

  // Flushes every open file and the console (before a host command runs).
  static void flush_all();

  struct Impl;

 private:
  explicit TextFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace x2q
