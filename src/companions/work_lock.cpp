#include "companions/work_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace x2q {

bool lock_working_folder() {
  static int fd = -1;
  if (fd >= 0) return true;
  const int d = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return true;  // a folder that cannot be opened is met by the first file the run makes
  while (::flock(d, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool held = errno == EWOULDBLOCK;
    ::close(d);
    return !held;  // a file system without locks: run as before
  }
  fd = d;
  return true;
}

}  // namespace x2q
