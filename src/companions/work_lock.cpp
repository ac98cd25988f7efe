#include "companions/work_lock.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "companions/replace_file.hpp"
#include "diag/notes.hpp"

namespace x2q {

std::string FolderLock::refusal(const std::string& folder) const {
  const std::string which = folder.empty() ? "this folder" : "the folder '" + folder + "'";
  if (result == Held) return "another run is using " + which + "; wait for it to end, or run in another folder";
  return "cannot lock " + which + " (" + why +
         "), so another run could mix its files with this one's; run where it can be locked, or give --no-lock";
}

FolderLock lock_folder(const std::string& folder) {
  // By device and inode: a second lock of one folder through another open
  // would be refused by our own first one.
  static std::set<std::pair<dev_t, ino_t>> held;
  const std::string path = folder.empty() ? "." : folder;
  const int d = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return {FolderLock::Failed, std::strerror(errno)};
  struct stat st {};
  if (::fstat(d, &st) != 0) {
    const int e = errno;
    ::close(d);
    return {FolderLock::Failed, std::strerror(e)};
  }
  if (held.count({st.st_dev, st.st_ino})) {
    ::close(d);
    return {};
  }
  while (::flock(d, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int e = errno;
    ::close(d);
    if (e == EWOULDBLOCK) return {FolderLock::Held, {}};
    return {FolderLock::Failed, std::strerror(e)};
  }
  held.insert({st.st_dev, st.st_ino});  // the descriptor stays open: it holds the lock
  remove_stale_temporaries(folder);
  return {};
}

void remove_stale_temporaries(const std::string& folder) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  std::string removed;
  int count = 0;
  while (const dirent* e = ::readdir(d)) {
    if (!is_own_temporary(e->d_name)) continue;
    const std::string name = prefix + e->d_name;
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(name.c_str()) != 0) continue;
    ++count;
    if (count <= 3) removed += (removed.empty() ? "'" : ", '") + name + "'";
  }
  ::closedir(d);
  if (count == 0) return;
  if (count > 3) removed += " and " + std::to_string(count - 3) + " more";
  note("removed " + std::to_string(count) + (count == 1 ? " temporary file" : " temporary files") +
       " an interrupted run left: " + removed);
}

}  // namespace x2q
