#include "companions/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "companions/host_command.hpp"
#include "diag/notes.hpp"
#include "textio/failure.hpp"

namespace x2q {

bool read_all(int fd, std::string& bytes) {
  char buf[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got > 0) {
      bytes.append(buf, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

namespace {

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// The whole content of a regular file, or false when it is none or cannot be read.
bool read_regular(const std::string& name, std::string& bytes) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool ok = read_all(fd, bytes);
  ::close(fd);
  return ok;
}

bool write_whole(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A fresh file beside the target, open for writing, with the mode a plain
// create would give (mkstemp makes it private); -1 with errno set on failure.
int open_temporary(const std::string& target, std::string& name) {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  std::vector<char> buf(target.begin(), target.end());
  for (char c : std::string_view(".x2q-XXXXXX")) buf.push_back(c);
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::fchmod(fd, mode);
  name = buf.data();
  return fd;
}

// Keeps the target as target~ when it is a regular file whose bytes differ
// from `now` (a note says so).
void keep_if_different(const std::string& target, std::string_view now) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (static_cast<std::uint64_t>(st.st_size) == now.size()) {
    std::string old;
    if (read_regular(target, old) && old == now) return;
  }
  const std::string kept = target + "~";
  if (::rename(target.c_str(), kept.c_str()) == 0)
    note("kept the earlier " + quoted(target) + " as " + quoted(kept));
  else
    warn("cannot keep the earlier " + quoted(target) + " as " + quoted(kept) + ": " + std::strerror(errno));
}

}  // namespace

std::string make_temporary_beside(const std::string& target) {
  std::string name;
  const int fd = open_temporary(target, name);
  if (fd < 0)
    throw IoFailure(target, "cannot write " + quoted(target) +
                                ": cannot create a temporary file beside it: " + std::strerror(errno));
  ::close(fd);
  return name;
}

std::string commit_file(const std::string& temp, const std::string& target, bool backup) {
  if (backup) {
    std::string now;
    if (read_regular(temp, now)) keep_if_different(target, now);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot write " + quoted(target) + ": " + why;
  }
  return {};
}

std::string replace_file(const std::string& target, std::string_view bytes, bool backup) {
  std::string temp;
  const int fd = open_temporary(target, temp);
  if (fd < 0) return "cannot write " + quoted(target) + ": " + std::strerror(errno);
  bool ok = write_whole(fd, bytes);
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return "cannot write " + quoted(target) + ": " + std::strerror(e);
  }
  if (backup) keep_if_different(target, bytes);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot write " + quoted(target) + ": " + why;
  }
  return {};
}

}  // namespace x2q
