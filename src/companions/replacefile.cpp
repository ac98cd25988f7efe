#include "companions/replacefile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "companions/hostcommand.hpp"
#include "textio/failure.hpp"

namespace x2q {

namespace {

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// The whole content of a regular file, or false when it is none or cannot be read.
bool read_regular(const std::string& name, std::string& bytes) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got > 0) {
      bytes.append(buf, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  return ok;
}

bool write_whole(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One write may take only part: if 65536 of 100000 bytes go out, the next starts at offset
    // 65536 with 34464 left.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string make_temporary_beside(const std::string& target) {
  std::vector<char> name(target.begin(), target.end());
  for (char c : std::string_view(".x2q-XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0)
    throw IoFailure(target, "cannot write " + quoted(target) + ": cannot create a temporary file beside it: " +
                                std::strerror(errno));
  // mkstemp makes the file private; give it the mode a plain create would.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  return std::string(name.data());
}

std::string commit_file(const std::string& temp, const std::string& target, bool backup) {
  std::string old;
  if (backup && read_regular(target, old)) {
    std::string now;
    if (!read_regular(temp, now) || now != old) {
      const std::string kept = target + "~";
      if (::rename(target.c_str(), kept.c_str()) == 0)
        note("kept the earlier " + quoted(target) + " as " + quoted(kept));
      else
        warn("cannot keep the earlier " + quoted(target) + " as " + quoted(kept) + ": " + std::strerror(errno));
    }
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
  try {
    temp = make_temporary_beside(target);
  } catch (const IoFailure& f) {
    return f.what();
  }
  const int fd = ::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  bool ok = fd >= 0 && write_whole(fd, bytes);
  const int e = errno;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return "cannot write " + quoted(target) + ": " + std::strerror(e);
  }
  return commit_file(temp, target, backup);
}

}  // namespace x2q
