/* Faults on demand for the end-to-end tests, loaded with LD_PRELOAD into a
 * run of the converter:
 *   X2Q_FAULT_ENOSPC=TEXT   a write to a file whose path holds TEXT fails with
 *                           ENOSPC (a full disk for those files only)
 *   X2Q_FAULT_FLOCK=ERRNO   every flock fails with that errno number
 *   X2Q_FAULT_MALLOC_OVER=N every malloc of more than N bytes fails */
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);

static int path_faults(int fd) {
  const char* text = getenv("X2Q_FAULT_ENOSPC");
  if (!text || !*text) return 0;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  return strstr(path, text) != NULL;
}

ssize_t write(int fd, const void* buf, size_t count) {
  if (path_faults(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return syscall(SYS_write, fd, buf, count);
}

int flock(int fd, int op) {
  const char* e = getenv("X2Q_FAULT_FLOCK");
  if (e && *e) {
    errno = atoi(e);
    return -1;
  }
  return (int)syscall(SYS_flock, fd, op);
}

void* malloc(size_t size) {
  static long over = -2;
  if (over == -2) {
    const char* e = getenv("X2Q_FAULT_MALLOC_OVER");
    over = e && *e ? atol(e) : -1;
  }
  if (over >= 0 && size > (size_t)over) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}
