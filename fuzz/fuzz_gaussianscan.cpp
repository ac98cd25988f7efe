// The scan reader over an arbitrary output file: it ends in a scan or an input
// error, and a scan keeps its promises (points and dropped points in scan
// order, within the scan, each point once; finite angles and energies; angles
// unwrapped so that neighbours sit near their step apart).
#include <cmath>
#include <cstdint>
#include <set>

#include "diag/input_error.hpp"
#include "fuzzsupport.hpp"
#include "readers/gaussian/read_gaussian_scan.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x2qfuzz::write_file("fz.log", x2qfuzz::as_text(data, size));
  x2qfuzz::clean_run([] {
    try {
      const auto scan = x2q::read_gaussian_scan("fz.log");
      if (scan.points.empty()) x2qfuzz::broken("a scan without points");
      if (scan.steps < 1 || !(std::abs(scan.step) > 0.0)) x2qfuzz::broken("a scan without steps");
      std::set<int> seen;
      int last = 0;
      for (const auto& p : scan.points) {
        if (p.index <= last || p.index > scan.steps + 1) x2qfuzz::broken("points out of order or beyond the scan");
        if (!std::isfinite(p.angle) || !std::isfinite(p.energy) || !std::isfinite(p.scf_energy))
          x2qfuzz::broken("a point that is not finite");
        last = p.index;
        seen.insert(p.index);
      }
      for (std::size_t i = 1; i < scan.points.size(); ++i) {
        const auto& a = scan.points[i - 1];
        const auto& b = scan.points[i];
        if (std::abs(b.angle - a.angle - (b.index - a.index) * scan.step) > 180.0 + 1e-9)
          x2qfuzz::broken("angles not unwrapped");
      }
      for (const auto& d : scan.dropped)
        if (!seen.insert(d.index).second || d.index < 1 || d.index > scan.steps + 1)
          x2qfuzz::broken("a dropped point also completed, twice, or beyond the scan");
      if (seen.size() != static_cast<std::size_t>(scan.steps) + 1) x2qfuzz::broken("points unaccounted for");
    } catch (const x2q::InputError&) {
      // A clean end: the file is not a scan the reader can take.
    }
  });
  return 0;
}
