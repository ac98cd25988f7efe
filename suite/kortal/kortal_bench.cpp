// Cost of the state count on divinylbenzene's 54 vibrations with a 1 cm-1 grain up
// to 100,000 cm-1, per oscillator-grain step, against a floor of as many dependent
// additions timed in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kortal.hpp"

namespace {

// Harmonic frequencies (cm-1) of divinylbenzene from its Gaussian frequency job.
const std::vector<double> dvb_frequencies = {
    53.1981, 84.7415, 149.4005, 179.3403, 263.3734, 298.4125,
    407.5760, 424.1455, 467.7542, 486.7028, 578.5256, 656.3315,
    673.6048, 706.3769, 735.1513, 810.2004, 862.7014, 895.2722,
    897.2895, 980.3970, 980.5050, 1019.6139, 1038.1332, 1073.4696,
    1101.5128, 1106.0043, 1106.1583, 1109.9487, 1204.9400, 1262.9307,
    1284.8921, 1296.1971, 1351.4086, 1398.7635, 1420.6926, 1426.7905,
    1515.0584, 1565.6748, 1575.3215, 1641.3151, 1691.3872, 1740.0942,
    1814.4584, 1815.3382, 3396.4292, 3397.1474, 3437.7395, 3437.7857,
    3447.2135, 3450.7344, 3467.0890, 3470.0274, 3548.3199, 3548.3320,
};

constexpr double grain = 1.0;
constexpr double top = 100000.0;

std::vector<kortal::Dof> dvb() {
  std::vector<kortal::Dof> dofs;
  for (double f : dvb_frequencies) {
    kortal::Dof d;
    d.frequency = f;
    dofs.push_back(d);
  }
  return dofs;
}

double steps() { return static_cast<double>(dvb_frequencies.size()) * (top / grain); }

// The whole count as kortal does it: every level on its nearest grain.
void BM_CountStates(benchmark::State& state) {
  const auto dofs = dvb();
  for (auto _ : state) {
    auto sc = kortal::countstates(dofs, grain, top);
    benchmark::DoNotOptimize(sc.counts.data());
  }
  state.counters["steps"] = steps();
}
BENCHMARK(BM_CountStates)->Unit(benchmark::kMillisecond);

// The in-place running sum alone, for each frequency rounded to whole grains.
void BM_InPlaceSum(benchmark::State& state) {
  const long n = static_cast<long>(top / grain) + 1;
  std::vector<double> counts(static_cast<size_t>(n));
  for (auto _ : state) {
    std::fill(counts.begin(), counts.end(), 0.0);
    counts[0] = 1.0;
    for (double f : dvb_frequencies) kortal::foldharmonic(counts, static_cast<long>(f / grain + 0.5));
    benchmark::DoNotOptimize(counts.data());
  }
  state.counters["steps"] = steps();
}
BENCHMARK(BM_InPlaceSum)->Unit(benchmark::kMillisecond);

// The floor: as many additions, each waiting on the one before.
void BM_DependentAdds(benchmark::State& state) {
  const long n = static_cast<long>(steps());
  std::vector<double> x(1024, 1.0);
  for (auto _ : state) {
    double s = 0.0;
    for (long i = 0; i < n; ++i) s += x[static_cast<size_t>(i) & 1023];
    benchmark::DoNotOptimize(s);
  }
  state.counters["steps"] = steps();
}
BENCHMARK(BM_DependentAdds)->Unit(benchmark::kMillisecond);

// Console output as usual, plus the time of each run kept for the closing lines.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        seconds[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Reporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  benchmark::Shutdown();
  const double n = steps();
  auto per = [&](const char* name) { return rep.seconds.count(name) ? rep.seconds[name] / n * 1e9 : 0.0; };
  const double floor = per("BM_DependentAdds");
  std::printf("\n%.0f oscillator-grain steps (%zu oscillators, grain %g cm-1 up to %g cm-1)\n", n,
              dvb_frequencies.size(), grain, top);
  for (const char* name : {"BM_CountStates", "BM_InPlaceSum", "BM_DependentAdds"}) {
    if (!rep.seconds.count(name)) continue;
    std::printf("%-18s %9.3f ns per step", name, per(name));
    if (floor > 0.0) std::printf("   %8.2f x the floor", per(name) / floor);
    std::printf("\n");
  }
  return 0;
}
