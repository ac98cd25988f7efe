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
  // Opens a file on disk; throws IoFailure when the open fails. Every mode can
  // read and write: a write makes its line the file's last (what followed the
  // position goes), so a file opened at its first line is replaced by what is
  // written, and an appended one grows.
  // A file opened MustExist must be a regular file (a FIFO or a device in place
  // of a log or configuration is a failure, not a wait). CreateOrReplace puts
  // a new file in place of a regular file or link of that name, never writing
  // through the link.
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
  Outcome try_read_layout(const Layout& layout, const std::vector<Ref>& refs);
  Outcome try_read_free(const std::vector<Ref>& refs);
  void read_line(std::string& line);
  void read_layout(const Layout& layout, const std::vector<Ref>& refs);
  void read_free(const std::vector<Ref>& refs);
  // The position moves to the start of the line before it (after a read that
  // met the end of the file: to the last line); at the first line it stays.
  void step_back();
  void rewind();  // the next read takes the first line

  // Writing: one line each. Devices and pipes get each line at once. Lines to
  // a regular file are held back until the next read or step back of this
  // file, flush, flush_all or close, so a failure such as a full disk is
  // reported there; when the object goes without close, they are sent but a
  // failure is not reported (close is what reports it).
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
