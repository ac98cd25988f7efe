// Reader throughput: the Gaussian reader (one read of the log for the species
// data, the geometry with the job check, and the details) over a large log,
// beside a plain line-by-line read of the same file (the floor), and the
// geometry writer on what it read.
//
//   bench_readers <gaussian-log> [megabytes] [repetitions]
//
// The large log is the given log with its geometry steps (the orientation
// tables before the first frequencies or the first completed optimisation, and
// the lines between them) repeated in place until it reaches the size asked
// for; both readers still have to pass over every line of it. Each timing is
// the best of the repetitions, in process CPU time and in wall time.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "readers/gaussian/read_gaussian.hpp"
#include "textio/failure.hpp"
#include "writers/writepelvoran.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> read_lines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + p.string());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool starts(std::string_view line, std::string_view key) { return line.substr(0, key.size()) == key; }

bool is_header(std::string_view line) {
  return starts(line, "                         Standard orientation:") ||
         starts(line, "                         Z-Matrix orientation:") ||
         starts(line, "                          Input orientation:");
}

// [first, last) of the geometry steps: from the first orientation header to
// the end of the last table that comes before the frequencies.
std::pair<std::size_t, std::size_t> geometry_steps(const std::vector<std::string>& lines) {
  std::size_t first = lines.size(), last_header = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (starts(lines[i], " Frequencies --") || starts(lines[i], " Optimization completed.")) break;
    if (is_header(lines[i])) {
      if (first == lines.size()) first = i;
      last_header = i;
    }
  }
  if (first == lines.size()) throw std::runtime_error("no orientation table before the frequencies");
  int dashes = 0;
  for (std::size_t i = last_header + 1; i < lines.size(); ++i)
    if (starts(lines[i], " -----") && ++dashes == 3) return {first, i + 1};
  throw std::runtime_error("unterminated orientation table");
}

std::size_t make_large_log(const fs::path& source, const fs::path& out, std::size_t bytes_wanted) {
  const std::vector<std::string> lines = read_lines(source);
  const auto [first, last] = geometry_steps(lines);
  std::string head, block, tail;
  for (std::size_t i = 0; i < lines.size(); ++i) (i < first ? head : i < last ? block : tail) += lines[i] + '\n';
  const std::size_t copies =
      std::max<std::size_t>(1, (bytes_wanted - std::min(bytes_wanted, head.size() + tail.size())) / block.size());
  std::ofstream f(out, std::ios::binary);
  f << head;
  for (std::size_t k = 0; k < copies; ++k) f << block;
  f << tail;
  f.close();
  if (!f) throw std::runtime_error("cannot write " + out.string());
  std::printf("large log: %s, %zu lines of geometry steps repeated %zu times, %.1f MB\n", source.filename().c_str(),
              last - first, copies, static_cast<double>(fs::file_size(out)) / 1e6);
  return copies;
}

double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Timing {
  double cpu = 1e300, wall = 1e300;
};

void time_once(Timing& t, const std::function<void()>& f) {
  const auto w0 = std::chrono::steady_clock::now();
  const double c0 = cpu_now();
  f();
  const double c = cpu_now() - c0;
  const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  t.cpu = std::min(t.cpu, c);
  t.wall = std::min(t.wall, w);
}

volatile std::size_t g_sink = 0;

void floor_fgets(const char* name) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) throw std::runtime_error("cannot open the large log");
  char buf[4096];
  std::size_t n = 0;
  while (std::fgets(buf, sizeof buf, f)) ++n;
  std::fclose(f);
  g_sink = n;
}

void floor_getline(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::size_t n = 0;
  for (std::string l; std::getline(in, l);) ++n;
  g_sink = n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_readers <gaussian-log> [megabytes] [repetitions]\n");
    return 64;
  }
  const fs::path source = fs::absolute(argv[1]);
  const std::size_t megabytes = argc > 2 ? std::stoul(argv[2]) : 100;
  const int reps = argc > 3 ? std::stoi(argv[3]) : 3;

  std::string dir = (fs::temp_directory_path() / "x2q-bench-readers-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 70;
  fs::current_path(dir);
  int rc = 0;
  try {
    make_large_log(source, "large.log", megabytes * 1000000);
    const double mb = static_cast<double>(fs::file_size("large.log")) / 1e6;

    Timing fg, gl, ex, wp;
    x2q::Species rec;
    for (int r = 0; r < reps; ++r) {
      time_once(fg, [] { floor_fgets("large.log"); });
      time_once(gl, [] { floor_getline("large.log"); });
      time_once(ex, [&] { rec = x2q::read_gaussian("large.log"); });
      time_once(wp, [&] { x2q::writepelvoran(rec); });
    }
    rec.data_complaint.raise_if_any();
    // The reader must have seen the whole species, or the timing means nothing.
    std::printf(
        "species read: multiplicity %d, %zu frequencies, symmetry number %d, ezpe %.6f; pelvoran.dat %ju bytes\n",
        rec.mult, rec.freqs.size(), rec.symnum.value_or(1), rec.ezpe,
        static_cast<std::uintmax_t>(fs::file_size("pelvoran.dat")));

    const Timing floor = fg.cpu <= gl.cpu ? fg : gl;
    const char* floor_name = fg.cpu <= gl.cpu ? "fgets" : "std::getline";
    auto row = [&](const char* what, const Timing& t) {
      std::printf("  %-34s cpu %7.3f s (%6.0f MB/s)  wall %7.3f s\n", what, t.cpu, mb / t.cpu, t.wall);
    };
    std::printf("best of %d runs over %.1f MB:\n", reps, mb);
    row("floor: fgets lines", fg);
    row("floor: std::getline lines", gl);
    row("read_gaussian (the whole species)", ex);
    row("writepelvoran (from the species)", wp);
    // Before one read served the whole species, a batch species took three
    // passes of about 0.9 of the floor each, and single-file mode four.
    std::printf(
        "reader/floor ratio (cpu, floor = %s): read_gaussian %.2f (the passes it replaces: 2.7 in a batch, "
        "3.6 in single-file mode)\n",
        floor_name, ex.cpu / floor.cpu);
    std::printf("reader/floor ratio (wall): read_gaussian %.2f\n", ex.wall / floor.wall);
  } catch (const x2q::IoFailure& e) {
    std::fprintf(stderr, "bench_readers: %s: %s\n", e.file().c_str(), e.what());
    rc = 1;
  } catch (const x2q::Stop&) {
    std::fprintf(stderr, "bench_readers: the readers stopped on the large log\n");
    rc = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_readers: %s\n", e.what());
    rc = 1;
  }
  fs::current_path("/");
  std::error_code ec;
  fs::remove_all(dir, ec);
  return rc;
}
