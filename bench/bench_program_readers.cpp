// Each program's reader over a large output, beside a plain fgets loop over
// the same file (the floor): CPU time of the read in this process, and the
// whole CPU time and peak memory of a child process that does nothing but the
// read (or the loop), page faults and freeing included.
//
//   bench_program_readers <folder of real outputs> [megabytes] [repetitions]
//
// The large output is made two ways from a real one: with lines no reader
// looks at put after its first hundred lines until it reaches the size asked
// for (every reader still has to pass over every line), and as the output
// repeated, one job after another, so that every line is one the program
// wrote (the readers' filters pass fewer of them over). A reader whose peak
// memory grows with the file holds it whole.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "readers/final_energy.hpp"
#include "readers/gaussian/read_gaussian_scan.hpp"
#include "readers/program_table.hpp"

namespace fs = std::filesystem;

namespace {

volatile std::size_t g_sink = 0;

struct Case {
  const char* program;  // a reader table's name, or SCAN / FINAL for the readers below
  const char* file;
};

const Case kCases[] = {
    {"Gaussian", "../gaussian/dvb.log"},
    {"ORCA", "dvb_ir_orca5.out"},
    {"Q-Chem", "dvb_ir_qchem54.out"},
    {"Psi4", "dvb_ir_rks_psi4_17.out"},
    {"NWChem", "dvb_ir_nwchem70.out"},
    {"Molpro", "dvb_ir_molpro2012.out"},
    {"TeraChem", "ethylamine_freq_terachem19.out"},
    // The --scan reader over a relaxed scan, the --energy-from reader over a single point.
    {"SCAN", "../gaussian/butadiene12_scan_1_2.log"},
    {"FINAL", "ch4_sp_molpro.out"},
};

// The read the row measures.
std::function<void(const char*)> reader_of(const std::string& program) {
  if (program == "SCAN") return [](const char* f) { g_sink = x2q::read_gaussian_scan(f).points.size(); };
  if (program == "FINAL") return [](const char* f) { g_sink = x2q::read_final_energy(f).atoms.size(); };
  const x2q::ProgramReader* p = x2q::program_named(program);
  if (!p) return {};
  return [p](const char* f) {
    const x2q::Species sp = p->read(f, x2q::kRunCapacity);
    g_sink = sp.freqs.size();
    sp.data_complaint.raise_if_any();
  };
}

enum class Filling { Padding, Repeated };

void make_large(const fs::path& source, const fs::path& out, std::size_t bytes_wanted, Filling filling) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + source.string());
  std::ofstream f(out, std::ios::binary);
  if (filling == Filling::Repeated) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) throw std::runtime_error(source.string() + " is empty");
    for (std::size_t n = 0; n < bytes_wanted; n += text.size()) f << text;
    f.close();
    if (!f) throw std::runtime_error("cannot write " + out.string());
    return;
  }
  std::string l;
  for (int k = 0; k < 100 && std::getline(in, l); ++k) f << l << '\n';
  const std::string pad = "     benchmark padding: a line of an output that no reader looks at, 0123456789\n";
  for (std::size_t n = 0; n < bytes_wanted; n += pad.size()) f << pad;
  f << in.rdbuf();
  f.close();
  if (!f) throw std::runtime_error("cannot write " + out.string());
}

double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double best_cpu(int reps, const std::function<void()>& f) {
  double best = 1e300;
  for (int r = 0; r < reps; ++r) {
    const double c0 = cpu_now();
    f();
    best = std::min(best, cpu_now() - c0);
  }
  return best;
}

void floor_fgets(const char* name) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) throw std::runtime_error("cannot open the large output");
  char buf[4096];
  std::size_t n = 0;
  while (std::fgets(buf, sizeof buf, f)) ++n;
  std::fclose(f);
  g_sink = n;
}

struct ChildUse {
  double peak_mb = -1;  // -1 when the child failed
  double cpu = 0;       // user and system seconds
};

// What a child that runs `f` alone uses.
ChildUse child_use(const std::function<void()>& f) {
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    try {
      f();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return {static_cast<double>(use.ru_maxrss) / 1024.0, seconds(use.ru_utime) + seconds(use.ru_stime)};
}

// The least CPU of `reps` children running `f`; -1 when one fails.
double best_child_cpu(int reps, const std::function<void()>& f) {
  double best = 1e300;
  for (int r = 0; r < reps; ++r) {
    const ChildUse u = child_use(f);
    if (u.peak_mb < 0) return -1;
    best = std::min(best, u.cpu);
  }
  return best;
}

}  // namespace

// Columns: the read's CPU in this process and its ratio to the loop's; the
// ratio of whole child processes (the read against the loop); the read's peak
// memory at the full size and at a quarter of it.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_program_readers <folder of real outputs> [megabytes] [repetitions]\n");
    return 64;
  }
  const fs::path folder = fs::absolute(argv[1]);
  const std::size_t megabytes = argc > 2 ? std::stoul(argv[2]) : 100;
  const int reps = argc > 3 ? std::stoi(argv[3]) : 3;
  std::string dir = (fs::temp_directory_path() / "x2q-bench-programs-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 70;
  fs::current_path(dir);
  int rc = 0;
  for (const Filling filling : {Filling::Padding, Filling::Repeated}) {
    std::printf("%s\n", filling == Filling::Padding ? "-- a real output padded with lines no reader looks at"
                                                    : "-- a real output repeated, job after job");
    std::printf("%-9s %9s %9s %9s %7s %9s %12s %12s\n", "program", "MB", "fgets s", "reader s", "ratio", "process",
                "peak MB", "peak MB 1/4");
    for (const Case& c : kCases) {
      const fs::path source = folder / c.file;
      const std::function<void(const char*)> read = reader_of(c.program);
      if (!read || !fs::exists(source)) {
        std::printf("%-9s not measured (%s absent)\n", c.program, source.c_str());
        continue;
      }
      try {
        make_large(source, "large.out", megabytes * 1000000, filling);
        make_large(source, "quarter.out", megabytes * 250000, filling);
        const double mb = static_cast<double>(fs::file_size("large.out")) / 1e6;
        // The children first, while this process holds nothing of the file.
        const double peak = child_use([&] { read("large.out"); }).peak_mb;
        const double peak4 = child_use([&] { read("quarter.out"); }).peak_mb;
        const double process =
            best_child_cpu(reps, [&] { read("large.out"); }) / best_child_cpu(reps, [] { floor_fgets("large.out"); });
        const double floor = best_cpu(reps, [] { floor_fgets("large.out"); });
        const double reader = best_cpu(reps, [&] { read("large.out"); });
        std::printf("%-9s %9.1f %9.3f %9.3f %7.2f %9.2f %12.1f %12.1f\n", c.program, mb, floor, reader, reader / floor,
                    process, peak, peak4);
      } catch (const std::exception& e) {
        std::printf("%-9s failed: %s\n", c.program, e.what());
        rc = 1;
      }
    }
  }
  fs::current_path("/");
  std::error_code ec;
  fs::remove_all(dir, ec);
  return rc;
}
