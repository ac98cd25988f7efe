/*
 * Reads and writes whole files in binary mode, so line ends pass through unchanged. Each failure
 * becomes a FileError whose text may carry the system's reason, taken from errno; errno is
 * therefore cleared before the calls that may set it.
 */
#include "common/files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw FileError(path, reason("cannot create the file"));
  errno = 0;
  // The flush forces buffered bytes out, so a write failure can show here and not only at the
  // close.
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
  // Saved because fclose may overwrite errno.
  const int write_errno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written) {
    errno = write_errno;
    throw FileError(path, reason("cannot write the file"));
  }
  if (!closed) throw FileError(path, reason("cannot close the file"));
}

}  // namespace suite
