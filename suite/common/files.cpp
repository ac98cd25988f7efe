#include "common/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/failure.hpp"

namespace suite {

namespace {
std::string reason(const char* what) {
  return errno != 0 ? std::string(what) + " (" + std::strerror(errno) + ")" : std::string(what);
}
}  // namespace

std::string read_file(const std::string& path) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw FileError(path, reason("cannot open the file"));
  std::string text;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  // The error flag must be read before fclose, after which the stream is gone.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw FileError(path, reason("cannot read the file"));
  return text;
}

void write_file(const std::string& path, std::string_view text) {
  // Written under a temporary name beside the file and renamed over it, as the
  // converter puts its files in place: a reader never meets half a file, and a
  // link planted at the name is replaced, never written through.
  std::vector<char> temp(path.begin(), path.end());
  for (char c : std::string_view(".x2q-XXXXXX")) temp.push_back(c);
  temp.push_back('\0');
  errno = 0;
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw FileError(path, reason("cannot create the file"));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::size_t done = 0;
  int write_errno = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      write_errno = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  const bool closed = ::close(fd) == 0;
  const int close_errno = errno;
  if (done < text.size() || !closed) {
    ::unlink(temp.data());
    errno = done < text.size() ? write_errno : close_errno;
    throw FileError(path, reason(done < text.size() ? "cannot write the file" : "cannot close the file"));
  }
  if (::rename(temp.data(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.data());
    errno = e;
    throw FileError(path, reason("cannot write the file"));
  }
}

}  // namespace suite
