// kortal's state count and whole run against a plain Beyer-Swinehart loop with
// frequencies rounded to whole grains, on divinylbenzene's 54 vibrations with a
// 1 cm-1 grain (times are the best of five to ten runs, as other work on the
// machine only ever adds to them; a benchmark, never a test).
//
//   bench_kortal <bin-dir>
//
// Prints the time per oscillator-grain step of the count at 10^4, 10^5 and 10^6
// grains, and the whole kortal process (reading, count, table, .dens) at 10^5
// and 10^6 grains as a ratio to the plain loop over the same grains.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kortal.hpp"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// Harmonic frequencies (cm-1) of divinylbenzene from its Gaussian frequency job.
const std::vector<double> dvb_frequencies = {
    53.1981,   84.7415,   149.4005,  179.3403,  263.3734,  298.4125,  407.5760,  424.1455,  467.7542,
    486.7028,  578.5256,  656.3315,  673.6048,  706.3769,  735.1513,  810.2004,  862.7014,  895.2722,
    897.2895,  980.3970,  980.5050,  1019.6139, 1038.1332, 1073.4696, 1101.5128, 1106.0043, 1106.1583,
    1109.9487, 1204.9400, 1262.9307, 1284.8921, 1296.1971, 1351.4086, 1398.7635, 1420.6926, 1426.7905,
    1515.0584, 1565.6748, 1575.3215, 1641.3151, 1691.3872, 1740.0942, 1814.4584, 1815.3382, 3396.4292,
    3397.1474, 3437.7395, 3437.7857, 3447.2135, 3450.7344, 3467.0890, 3470.0274, 3548.3199, 3548.3320,
};
constexpr double grain = 1.0;

double seconds_since(clock_type::time_point t) { return std::chrono::duration<double>(clock_type::now() - t).count(); }

// Best of `reps` timings of f.
template <class F>
double best_of(int reps, F&& f) {
  double best = 1e300;
  for (int r = 0; r < reps; ++r) {
    const auto t = clock_type::now();
    f();
    best = std::min(best, seconds_since(t));
  }
  return best;
}

volatile double sink;

// The plain loop: every frequency rounded to whole grains, one running sum each.
double plain_loop(long grains) {
  std::vector<double> counts(static_cast<size_t>(grains), 0.0);
  counts[0] = 1.0;
  for (double f : dvb_frequencies) {
    const long s = std::lround(f / grain);
    for (long i = s; i < grains; ++i) counts[i] += counts[i - s];
  }
  return counts.back();
}

double count(long grains) {
  std::vector<kortal::Dof> dofs;
  for (double f : dvb_frequencies) {
    kortal::Dof d;
    d.frequency = f;
    dofs.push_back(d);
  }
  // count_states keeps two grains beyond the top row.
  return kortal::count_states(dofs, grain, static_cast<double>(grains - 2) * grain).counts.back();
}

// kortal.dat for dvb with its last row two grains below `grains`.
void write_input(const fs::path& dir, long grains) {
  std::ofstream f(dir / "kortal.dat", std::ios::binary);
  f << " Title\r\n dvb\r\n" << dvb_frequencies.size() << "  0   HAR   AMUA\r\n";
  f << " 1    400     900     " << (grains - 2) << "\r\n";
  char line[80];
  for (size_t i = 0; i < dvb_frequencies.size(); ++i) {
    std::snprintf(line, sizeof line, "%3zu   vib   %12.4f  0.0    1\r\n", i + 1, dvb_frequencies[i]);
    f << line;
  }
}

// One kortal process in `dir`, its standard output to a file as the converter sends it.
bool run_kortal(const std::string& kortal, const fs::path& dir) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0 || !std::freopen("NULL", "w", stdout)) _exit(127);
    execl(kortal.c_str(), kortal.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_kortal <bin-dir>\n");
    return 2;
  }
  const std::string kortal = (fs::path(argv[1]) / "kortal").string();
  const double oscillators = static_cast<double>(dvb_frequencies.size());
  std::printf("dvb, %zu vibrations, grain %g cm-1\n", dvb_frequencies.size(), grain);
  std::printf("%10s %14s %14s %10s %16s %10s\n", "grains", "count ns/step", "plain ns/step", "count/plain",
              "kortal run (s)", "run/plain");
  double per_step_1e4 = 0.0, per_step_1e6 = 0.0, run_1e5 = 0.0, run_1e6 = 0.0;
  fs::path dir = fs::temp_directory_path() / ("x2q-bench-kortal-" + std::to_string(getpid()));
  fs::create_directories(dir);
  bool ok = true;
  for (long grains : {10'000L, 100'000L, 1'000'000L}) {
    const int reps = grains >= 1'000'000 ? 5 : 10;
    const double t_count = best_of(reps, [&] { sink = count(grains); });
    const double t_plain = best_of(reps, [&] { sink = plain_loop(grains); });
    const double steps = oscillators * static_cast<double>(grains);
    const double per_step = t_count / steps * 1e9;
    std::printf("%10ld %14.3f %14.3f %10.2f", grains, per_step, t_plain / steps * 1e9, t_count / t_plain);
    if (grains == 10'000) per_step_1e4 = per_step;
    if (grains == 1'000'000) per_step_1e6 = per_step;
    if (grains >= 100'000) {
      write_input(dir, grains);
      bool ran = true;
      const double t_run = best_of(5, [&] { ran = ran && run_kortal(kortal, dir); });
      ok = ok && ran;
      std::printf(" %16.4f %10.2f", t_run, t_run / t_plain);
      (grains == 100'000 ? run_1e5 : run_1e6) = t_run / t_plain;
    }
    std::printf("\n");
  }
  fs::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "bench_kortal: kortal did not run to its end\n");
    return 1;
  }
  std::printf("RESULT step_ratio_1e6_1e4=%.2f run_ratio_1e5=%.2f run_ratio_1e6=%.2f\n", per_step_1e6 / per_step_1e4,
              run_1e5, run_1e6);
  return 0;
}
