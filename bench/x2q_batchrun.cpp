// The converter as the built x2quindarol runs it, for the batch benchmark:
//   x2q_batchrun <usage-file> [argument]
// runs the program and then writes one line to <usage-file>: its own user and
// system CPU seconds and peak resident size (kB), the same for its waited-for
// children (the host commands and the companion programs), and its exit status.
#include <sys/resource.h>

#include <cstdio>
#include <vector>

#include "cli/exit_status.hpp"

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x2q_batchrun <usage-file> [argument]\n");
    return 64;
  }
  std::vector<const char*> args = {"x2quindarol"};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  const int status = x2q::exit_status_of_run(static_cast<int>(args.size()), args.data());

  rusage self{}, children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  std::FILE* f = std::fopen(argv[1], "w");
  if (!f) return 70;
  std::fprintf(f, "%.6f %.6f %ld %.6f %.6f %ld %d\n", seconds(self.ru_utime), seconds(self.ru_stime), self.ru_maxrss,
               seconds(children.ru_utime), seconds(children.ru_stime), children.ru_maxrss, status);
  std::fclose(f);
  return status;
}
