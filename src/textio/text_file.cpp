#include "textio/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <istream>
#include <ostream>

#include "textio/free_form.hpp"

namespace x2q {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// A line that ends in the buffer is within the line limit.
static_assert(kBufferSize <= TextFile::kMaxLine);

std::string quoted(const std::string& name) { return "'" + name + "'"; }

std::string errno_text(int e) { return std::strerror(e); }

}  // namespace

struct TextFile::Impl {
  enum class Kind { File, InStream, OutStream, ConsoleIn, ConsoleOut };

  Kind kind;
  std::string name;
  bool open = true;
  bool can_read = false;
  bool can_write = false;

  // File: descriptor. A file is read or written, never both: seekable files
  // are read at explicit offsets (so that rewind needs no seek call), and
  // written in order.
  int fd = -1;
  bool seekable = false;
  bool regular = false;

  std::istream* in = nullptr;
  std::ostream* out = nullptr;
  std::string eol = "\r\n";

  // Read buffer: bytes [0, end) of `buf` stand at file offset buf_off; the
  // next unconsumed byte is buf[beg].
  std::vector<char> buf;
  std::size_t beg = 0;
  std::size_t end = 0;
  std::uint64_t buf_off = 0;
  std::uint64_t stream_pos = 0;  // where a sequential source stands
  bool skip_lf = false;          // the last line ended in CR: a following LF belongs to it
  // The line end a view's NUL stands on, put back before the buffer is used again.
  char* held_end = nullptr;
  char held_byte = 0;
  long line_no = 0;  // lines consumed before the position
  std::string line;  // reused for each line read
  // Lines written to a regular file wait here, to go out in few system calls;
  // flush and close send them.
  std::string wbuf;
  std::string bad;  // text of the last bad value

  Impl(Kind k, std::string n) : kind(k), name(std::move(n)) { registry().push_back(this); }
  ~Impl() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (fd >= 0 && kind == Kind::File) {
      // Unwinding after a failure: keep the lines written so far, never throw.
      try {
        flush_writes();
      } catch (...) {
      }
      ::close(fd);
    }
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Every TextFile alive, for flush_all. Never freed: files may outlive statics.
  static std::vector<Impl*>& registry() {
    static auto* r = new std::vector<Impl*>;
    return *r;
  }

  [[noreturn]] void fail(const std::string& what) const { throw IoFailure(name, what); }

  void require_open() const {
    if (!open) fail(quoted(name) + " is not open");
  }

  // Raw read of up to n bytes at offset off (sequential sources ignore off,
  // which is then where they stand). 0 at end of input.
  std::size_t read_at(std::uint64_t off, char* dst, std::size_t n) {
    switch (kind) {
      case Kind::File:
      case Kind::ConsoleIn:
        for (;;) {
          const ssize_t got = seekable ? ::pread(fd, dst, n, static_cast<off_t>(off)) : ::read(fd, dst, n);
          if (got >= 0) {
            stream_pos = off + static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
          }
          if (errno == EINTR) continue;
          fail("cannot read " + quoted(name) + " (line " + std::to_string(line_no + 1) + "): " + errno_text(errno));
        }
      case Kind::InStream: {
        if (off != stream_pos) {
          in->clear();
          in->seekg(static_cast<std::streamoff>(off));
          if (!*in) fail("cannot position " + quoted(name));
        }
        in->read(dst, static_cast<std::streamsize>(n));
        const std::size_t got = static_cast<std::size_t>(in->gcount());
        if (in->bad()) fail("cannot read " + quoted(name) + " (line " + std::to_string(line_no + 1) + ")");
        stream_pos = off + got;
        return got;
      }
      default:
        return 0;
    }
  }

  bool sequential_only() const { return kind == Kind::ConsoleIn || (kind == Kind::File && !seekable); }

  // Makes sure a byte is buffered at beg; false at end of input.
  bool fill() {
    if (beg < end) return true;
    if (kind == Kind::ConsoleIn) std::fflush(stdout);  // a prompt shows before the wait for its answer
    if (buf.empty()) buf.resize(kBufferSize);
    buf_off += end;
    beg = end = 0;
    end = read_at(buf_off, buf.data(), buf.size());
    return end > 0;
  }

  void put_back_end() {
    if (held_end) *held_end = held_byte;
    held_end = nullptr;
  }

  void resolve_cr() {
    put_back_end();
    if (!skip_lf) return;
    skip_lf = false;
    if (fill() && buf[beg] == '\n') ++beg;
  }

  bool next_line(std::string& out) {
    if (!can_read) fail("cannot read " + quoted(name) + ": opened for writing only");
    resolve_cr();
    out.clear();
    if (!fill()) return false;
    for (;;) {
      if (beg == end && !fill()) break;  // a last line without a line end
      const char* p = buf.data() + beg;
      const std::size_t n = end - beg;
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', n));
      const std::size_t upto = nl ? static_cast<std::size_t>(nl - p) : n;
      const char* cr = static_cast<const char*>(std::memchr(p, '\r', upto));
      if (cr) {
        const std::size_t k = static_cast<std::size_t>(cr - p);
        out.append(p, k);
        beg += k + 1;
        if (beg < end) {
          if (buf[beg] == '\n') ++beg;
        } else {
          skip_lf = true;  // decided at the next read, so that a console never waits for it
        }
        break;
      }
      if (nl) {
        out.append(p, upto);
        beg += upto + 1;
        break;
      }
      out.append(p, n);
      beg = end;
      if (out.size() > TextFile::kMaxLine) too_long(line_no + 1);  // before it grows on
    }
    // A line that ends in the buffer it passes the limit in is refused as well.
    if (out.size() > TextFile::kMaxLine) too_long(line_no + 1);
    ++line_no;
    return true;
  }

  // The next line as a view into the buffer when it ends there (its line end
  // then gives way to a NUL until the next use of the buffer); a line that
  // runs past the buffer, or the last without a line end, is taken by
  // next_line into `line`. Lines end as next_line ends them.
  bool next_view(std::string_view& out) {
    if (!can_read) fail("cannot read " + quoted(name) + ": opened for writing only");
    resolve_cr();
    if (!fill()) return false;
    char* p = buf.data() + beg;
    const std::size_t n = end - beg;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', n));
    const std::size_t upto = nl ? static_cast<std::size_t>(nl - p) : n;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', upto));
    if (!cr && !nl) {
      next_line(line);
      out = line;
      return true;
    }
    const std::size_t k = cr ? static_cast<std::size_t>(cr - p) : upto;
    held_end = p + k;
    held_byte = p[k];
    p[k] = '\0';
    out = std::string_view(p, k);
    beg += k + 1;
    if (cr) {
      if (beg < end) {
        if (buf[beg] == '\n') ++beg;
      } else {
        skip_lf = true;
      }
    }
    ++line_no;
    return true;
  }

  [[noreturn]] void too_long(long line) const {
    fail("line " + std::to_string(line) + " of " + quoted(name) + " is longer than " +
         std::to_string(TextFile::kMaxLine >> 20) + " MiB: not a text file of lines");
  }

  // The rest of the input in one piece, then split at the line ends as
  // next_line splits them.
  void all_lines(std::string& text, std::vector<std::string_view>& lines) {
    if (!can_read) fail("cannot read " + quoted(name) + ": opened for writing only");
    resolve_cr();
    text.clear();
    if (beg < end) text.assign(buf.data() + beg, end - beg);
    beg = end;
    std::uint64_t off = buf_off + end;
    struct stat st {};
    // Room for the whole file at once, filled from the read buffer: reading
    // straight into a text resized to the file's size would write every byte
    // twice (the zeroes of the resize, then the file's).
    if (regular && seekable && ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > off)
      text.reserve(text.size() + static_cast<std::size_t>(static_cast<std::uint64_t>(st.st_size) - off));
    while (fill()) {
      text.append(buf.data() + beg, end - beg);
      beg = end;
    }
    const char* p = text.data();
    const std::size_t n = text.size();
    lines.clear();
    lines.reserve(n / 32 + 1);
    // Most files hold no CR at all: then only LF ends a line.
    const bool any_cr = std::memchr(p, '\r', n) != nullptr;
    for (std::size_t at = 0; at < n;) {
      const void* nl = std::memchr(p + at, '\n', n - at);
      const std::size_t lf = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - p) : n;
      const void* cr = any_cr ? std::memchr(p + at, '\r', lf - at) : nullptr;
      const std::size_t e = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) : lf;
      if (e - at > TextFile::kMaxLine) too_long(line_no + static_cast<long>(lines.size()) + 1);
      lines.emplace_back(p + at, e - at);
      at = e + (e + 1 < n && p[e] == '\r' && p[e + 1] == '\n' ? 2 : 1);
    }
    line_no += static_cast<long>(lines.size());
  }

  void seek(std::uint64_t off) {
    put_back_end();
    skip_lf = false;
    if (off >= buf_off && off <= buf_off + end) {
      beg = static_cast<std::size_t>(off - buf_off);
      return;
    }
    if (sequential_only()) fail("cannot move back in " + quoted(name));
    buf_off = off;
    beg = end = 0;
  }

  void rewind() {
    require_open();
    if (!can_read) fail("cannot rewind " + quoted(name) + ": opened for writing only");
    seek(0);
    line_no = 0;
  }

  void write_text(std::string_view text) {
    require_open();
    if (!can_write) fail("cannot write " + quoted(name) + ": opened for reading only");
    switch (kind) {
      case Kind::File: {
        if (regular) {
          wbuf.append(text);
          wbuf.append(eol);
          if (wbuf.size() >= kBufferSize) flush_writes();
        } else {
          std::string rec(text);
          rec.append(eol);
          write_all(rec);  // devices and pipes see each line at once
        }
        ++line_no;
        return;
      }
      case Kind::OutStream:
        out->write(text.data(), static_cast<std::streamsize>(text.size()));
        out->write(eol.data(), static_cast<std::streamsize>(eol.size()));
        if (!*out) fail("cannot write " + quoted(name));
        ++line_no;
        return;
      case Kind::ConsoleOut:
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fputc('\n', stdout) == EOF)
          fail("cannot write " + quoted(name) + ": " + errno_text(errno));
        ++line_no;
        return;
      default:
        fail("cannot write " + quoted(name) + ": opened for reading only");
    }
  }

  void write_all(std::string_view rec) {
    std::size_t done = 0;
    while (done < rec.size()) {
      const ssize_t n = ::write(fd, rec.data() + done, rec.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        fail("cannot write " + quoted(name) + ": " + errno_text(errno));
      }
      if (n == 0) fail("cannot write " + quoted(name) + ": nothing written");
      done += static_cast<std::size_t>(n);
    }
  }

  void flush_writes() {
    if (wbuf.empty()) return;
    std::string pending;
    pending.swap(wbuf);  // a failed write is reported once, not again on close
    write_all(pending);
  }

  void flush() {
    if (!open) return;
    if (kind == Kind::File) flush_writes();
    if (kind == Kind::OutStream) {
      out->flush();
      if (!*out) fail("cannot write " + quoted(name));
    } else if (kind == Kind::ConsoleOut) {
      std::cout.flush();
      if (std::fflush(stdout) != 0) fail("cannot write " + quoted(name) + ": " + errno_text(errno));
    }
  }

  void close() {
    if (!open) return;
    flush();
    if (kind == Kind::ConsoleIn || kind == Kind::ConsoleOut) return;  // the console stays usable
    open = false;
    if (kind == Kind::File && fd >= 0) {
      const int r = ::close(fd);
      fd = -1;
      if (r != 0 && errno != EINTR) fail("cannot write " + quoted(name) + ": " + errno_text(errno));
    }
  }

  IoFailure end_of_file() const {
    return IoFailure(name, "end of file reading " + quoted(name) + " (line " + std::to_string(line_no + 1) + ")",
                     line_no + 1);
  }
  IoFailure bad_value() const {
    return IoFailure(name, "bad value in " + quoted(name) + " line " + std::to_string(line_no) + ": '" + bad + "'",
                     line_no);
  }
};

namespace {

// Opens the descriptor for a mode: reading for MustExist, writing for the
// others. Returns -1 with errno set on failure, and the words for the failure
// report in `doing`.
int open_fd(const std::string& name, OpenMode mode, bool& can_read, bool& can_write, std::string& doing) {
  int fd = -1;
  can_read = mode == OpenMode::MustExist;
  can_write = !can_read;
  switch (mode) {
    case OpenMode::MustExist:
      doing = "open " + quoted(name) + " for reading";
      // No wait at the open of a FIFO: it is refused below.
      fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      break;
    case OpenMode::MustNotExist:
      doing = "create " + quoted(name);
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      break;
    case OpenMode::CreateOrReplace:
      doing = "open " + quoted(name) + " for writing";
      {
        // A new file in place of the old one (or of a link planted there).
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(name.c_str());
      }
      // Never through a link, even one made since.
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
      break;
    case OpenMode::Append:
      doing = "open " + quoted(name) + " for appending";
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
      break;
  }
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      errno = EISDIR;
      return -1;
    }
    if (mode == OpenMode::MustExist && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
      ::close(fd);
      doing = "read " + quoted(name);
      errno = 0;
      return -2;
    }
  }
  return fd;
}

void attach(TextFile::Impl& f, int fd) {
  f.fd = fd;
  struct stat st {};
  if (::fstat(fd, &st) == 0) f.regular = S_ISREG(st.st_mode);
  f.seekable = ::lseek(fd, 0, SEEK_CUR) >= 0;
}

}  // namespace

TextFile::TextFile(std::string name, OpenMode mode) : impl_(std::make_unique<Impl>(Impl::Kind::File, name)) {
  bool r = false, w = false;
  std::string doing;
  const int fd = open_fd(name, mode, r, w, doing);
  if (fd == -2) {
    impl_->open = false;
    throw IoFailure(name, "cannot " + doing + ": not a regular file (a FIFO, a device or a socket)");
  }
  if (fd < 0) {
    const int e = errno;
    impl_->open = false;
    throw IoFailure(name, "cannot " + doing + ": " + errno_text(e));
  }
  impl_->can_read = r;
  impl_->can_write = w;
  attach(*impl_, fd);
}

std::unique_ptr<TextFile> TextFile::try_open(std::string name, OpenMode mode) {
  try {
    return std::make_unique<TextFile>(std::move(name), mode);
  } catch (const IoFailure&) {
    return nullptr;
  }
}

TextFile::TextFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The console is read and written through the C streams' descriptors, never
// closed; the objects live until the process ends.
TextFile& TextFile::console_in() {
  static TextFile* f = [] {
    auto impl = std::make_unique<Impl>(Impl::Kind::ConsoleIn, "standard input");
    impl->fd = 0;
    impl->can_read = true;
    return new TextFile(std::move(impl));
  }();
  return *f;
}

TextFile& TextFile::console_out() {
  static TextFile* f = [] {
    auto impl = std::make_unique<Impl>(Impl::Kind::ConsoleOut, "standard output");
    impl->can_write = true;
    impl->eol = "\n";
    return new TextFile(std::move(impl));
  }();
  return *f;
}

TextFile::TextFile(std::istream& in, std::string name)
    : impl_(std::make_unique<Impl>(Impl::Kind::InStream, std::move(name))) {
  impl_->in = &in;
  impl_->can_read = true;
  const auto at = in.tellg();
  impl_->stream_pos = at >= 0 ? static_cast<std::uint64_t>(at) : 0;
  impl_->buf_off = impl_->stream_pos;
}

TextFile::TextFile(std::ostream& out, std::string name, std::string eol)
    : impl_(std::make_unique<Impl>(Impl::Kind::OutStream, std::move(name))) {
  impl_->out = &out;
  impl_->can_write = true;
  impl_->eol = std::move(eol);
}

TextFile::~TextFile() = default;

const std::string& TextFile::name() const { return impl_->name; }
long TextFile::line_number() const { return impl_->line_no; }

Outcome TextFile::try_read_line(std::string& line) {
  impl_->require_open();
  return impl_->next_line(line) ? Outcome::Done : Outcome::EndOfFile;
}

Outcome TextFile::try_read_view(std::string_view& line) {
  impl_->require_open();
  return impl_->next_view(line) ? Outcome::Done : Outcome::EndOfFile;
}

Outcome TextFile::try_read_layout(const Layout& layout, const std::vector<Ref>& refs) {
  impl_->require_open();
  if (!impl_->next_line(impl_->line)) return Outcome::EndOfFile;
  return x2q::read_layout(impl_->line, layout, refs, &impl_->bad);
}

Outcome TextFile::try_read_free(const std::vector<Ref>& refs) {
  impl_->require_open();
  Impl& f = *impl_;
  return x2q::read_free([&f](std::string& line) { return f.next_line(line); }, refs, &f.bad);
}

void TextFile::read_all_lines(std::string& text, std::vector<std::string_view>& lines) {
  impl_->require_open();
  impl_->all_lines(text, lines);
}

void TextFile::read_line(std::string& line) {
  if (try_read_line(line) != Outcome::Done) throw impl_->end_of_file();
}

void TextFile::read_layout(const Layout& layout, const std::vector<Ref>& refs) {
  const Outcome o = try_read_layout(layout, refs);
  if (o != Outcome::Done) throw read_failure(o);
}

void TextFile::read_free(const std::vector<Ref>& refs) {
  const Outcome o = try_read_free(refs);
  if (o != Outcome::Done) throw read_failure(o);
}

IoFailure TextFile::read_failure(Outcome o) const {
  return o == Outcome::EndOfFile ? impl_->end_of_file() : impl_->bad_value();
}

void TextFile::rewind() { impl_->rewind(); }

void TextFile::write_line(std::string_view text) { impl_->write_text(text); }

void TextFile::write_layout(const Layout& layout, const std::vector<Item>& items) {
  impl_->write_text(x2q::write_layout(layout, items));
}

void TextFile::write_free(const std::vector<Item>& items) { impl_->write_text(x2q::write_free(items)); }

void TextFile::flush() { impl_->flush(); }
void TextFile::close() { impl_->close(); }

void TextFile::flush_all() {
  // Copy first: a failing flush must not leave the walk over a changed list.
  const std::vector<Impl*> files = Impl::registry();
  for (Impl* f : files) f->flush();
  std::cout.flush();
  std::fflush(nullptr);
}

}  // namespace x2q
