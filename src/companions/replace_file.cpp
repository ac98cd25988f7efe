#include "companions/replace_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "companions/host_command.hpp"
#include "companions/interrupt_cleanup.hpp"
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

constexpr std::string_view kTempMark = ".x2q-";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkostemp
constexpr int kMaxNumbered = 9;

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
  for (char c : kTempMark) buf.push_back(c);
  for (std::size_t i = 0; i < kTempRandom; ++i) buf.push_back('X');
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::fchmod(fd, mode);
  name = buf.data();
  track_temporary(name);
  return fd;
}

void drop_temporary(const std::string& name) {
  ::unlink(name.c_str());
  forget_temporary(name);
}

// `bytes` whole in a new temporary file beside `target` (its name in `temp`);
// "" or why not (nothing is left behind then).
std::string write_temporary(const std::string& target, std::string_view bytes, std::string& temp) {
  const int fd = open_temporary(target, temp);
  if (fd < 0) return std::strerror(errno);
  bool ok = write_whole(fd, bytes);
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok) return {};
  drop_temporary(temp);
  return std::strerror(e);
}

// Renames `from` to `to`; "" or why not (`from` is then removed).
std::string rename_temporary(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) {
    forget_temporary(from);
    return {};
  }
  const std::string why = std::strerror(errno);
  drop_temporary(from);
  return why;
}

// The folder part of a path ("" or ending in '/') and the name in it.
std::pair<std::string, std::string> split_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The numbers N of the backups NAME.~N~ of `target` that exist, ascending.
std::vector<long> numbered_backups(const std::string& target) {
  const auto [folder, name] = split_path(target);
  const std::string prefix = name + ".~";
  std::vector<long> found;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return found;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view n = e->d_name;
    if (n.size() <= prefix.size() + 1 || !n.starts_with(prefix) || n.back() != '~') continue;
    const std::string_view digits = n.substr(prefix.size(), n.size() - prefix.size() - 1);
    if (digits.empty() || digits.size() > 9 || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    found.push_back(std::stol(std::string(digits)));
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

std::string numbered_name(const std::string& target, long n) { return target + ".~" + std::to_string(n) + "~"; }

// Moves target~ to the next numbered backup, removing the oldest beyond nine.
std::string keep_numbered(const std::string& target, const std::string& kept) {
  std::vector<long> have = numbered_backups(target);
  const std::string next = numbered_name(target, have.empty() ? 1 : have.back() + 1);
  if (::rename(kept.c_str(), next.c_str()) != 0)
    return "cannot keep " + quoted(kept) + " as " + quoted(next) + ": " + std::strerror(errno);
  std::string said = "kept the earlier " + quoted(kept) + " as " + quoted(next);
  while (have.size() + 1 > static_cast<std::size_t>(kMaxNumbered)) {
    const std::string oldest = numbered_name(target, have.front());
    have.erase(have.begin());
    if (::unlink(oldest.c_str()) == 0) said += "; removed the oldest, " + quoted(oldest);
  }
  note(said + " (at most " + std::to_string(kMaxNumbered) + " numbered backups are kept)");
  return {};
}

// Puts the bytes now at `target` at `kept` without a moment when neither name
// holds them: a second link when the file system has links, else a copy.
std::string place_kept(const std::string& target, const std::string& kept, const std::string& old) {
  std::string temp;
  const int fd = open_temporary(kept, temp);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    if (::link(target.c_str(), temp.c_str()) == 0) return rename_temporary(temp, kept);
    forget_temporary(temp);
  }
  const std::string why = write_temporary(kept, old, temp);
  if (!why.empty()) return why;
  return rename_temporary(temp, kept);
}

// Keeps the target as target~ when it is a regular file whose bytes differ
// from `now` (a note says so); an older target~ with other bytes goes to a
// numbered backup first; with no new bytes, it is kept whatever it holds.
// "" when the target may be replaced, else why not.
std::string keep_if_different(const std::string& target, std::optional<std::string_view> now) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  std::string old;
  const bool readable = read_regular(target, old);
  if (readable && now && old == *now) return {};
  const std::string kept = target + "~";
  const std::string cannot = "cannot keep the earlier " + quoted(target) + " as " + quoted(kept) + ": ";
  struct stat ks {};
  if (::lstat(kept.c_str(), &ks) == 0) {
    if (S_ISDIR(ks.st_mode)) return cannot + "a folder stands at that name";
    if (!S_ISREG(ks.st_mode) && !S_ISLNK(ks.st_mode)) return cannot + "something other than a file stands there";
    std::string older;
    if (S_ISREG(ks.st_mode) && !(readable && read_regular(kept, older) && older == old)) {
      const std::string why = keep_numbered(target, kept);
      if (!why.empty()) return cannot + why;
    }
  } else if (errno != ENOENT) {
    return cannot + std::strerror(errno);
  }
  if (!readable) {
    // Unreadable: only a second link can keep it.
    if (::link(target.c_str(), kept.c_str()) != 0) return cannot + std::strerror(errno);
  } else if (const std::string why = place_kept(target, kept, old); !why.empty()) {
    return cannot + why;
  }
  note("kept the earlier " + quoted(target) + " as " + quoted(kept));
  return {};
}

// The temporary, whole, put in place of the target after the old one is kept.
Replacement put_in_place(const std::string& temp, const std::string& target, std::string_view now, bool backup) {
  if (backup) {
    const std::string why = keep_if_different(target, now);
    if (!why.empty()) {
      drop_temporary(temp);
      return {why + "; " + quoted(target) + " is left as it was", true};
    }
  }
  const std::string why = rename_temporary(temp, target);
  return {why.empty() ? why : "cannot write " + quoted(target) + ": " + why, false};
}

}  // namespace

std::string set_aside(const std::string& target) {
  std::string why = keep_if_different(target, std::nullopt);
  if (!why.empty()) return why + "; " + quoted(target) + " is left as it was";
  if (::unlink(target.c_str()) != 0 && errno != ENOENT)
    return "cannot remove " + quoted(target) + ": " + std::strerror(errno);
  return {};
}

bool is_own_temporary(std::string_view name) {
  if (name.size() <= kTempMark.size() + kTempRandom) return false;
  const std::string_view mark = name.substr(name.size() - kTempRandom - kTempMark.size(), kTempMark.size());
  if (mark != kTempMark) return false;
  const std::string_view random = name.substr(name.size() - kTempRandom);
  return std::all_of(random.begin(), random.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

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
  std::string now;
  if (backup && !read_regular(temp, now)) backup = false;
  return put_in_place(temp, target, now, backup).failed;
}

Replacement replace_file(const std::string& target, std::string_view bytes, bool backup) {
  std::string temp;
  const std::string why = write_temporary(target, bytes, temp);
  if (!why.empty()) return {"cannot write " + quoted(target) + ": " + why, false};
  return put_in_place(temp, target, bytes, backup);
}

}  // namespace x2q
