#include <algorithm>
#include <cmath>

#include "kortal.hpp"

namespace kortal {

Sums sums_at(const StateCount& sc, double energy) {
  const double g = sc.grain;
  const long last = static_cast<long>(sc.counts.size()) - 1;
  // Row energies are sums of real steps; a hair of slack keeps E = k*g on grain k.
  const long below = std::min(last, static_cast<long>(std::floor(energy / g + 1e-9)));
  Sums s;
  if (sc.classical.dimension == 0) {
    for (long j = 0; j <= below; ++j) s.w += sc.counts[j];
    const long centre = static_cast<long>(std::floor(energy / g + 0.5));
    if (centre >= 0 && centre <= last) s.rho = sc.counts[centre] / g;
    return s;
  }
  const long upper = std::min(last, static_cast<long>(std::floor(energy / g + 0.5 + 1e-9)));
  double rho = 0.0;
  for (long j = 0; j <= upper; ++j) {
    const double n = sc.counts[j];
    if (n == 0.0) continue;
    const double x = energy - j * g;
    s.w += n * classical_sum(sc.classical, x);
    rho += n * (classical_sum(sc.classical, x + 0.5 * g) - classical_sum(sc.classical, x - 0.5 * g));
  }
  s.rho = rho / g;
  return s;
}

std::vector<double> row_energies(const Grain& grain) {
  std::vector<double> e;
  e.reserve(static_cast<size_t>(std::max(grain.isize, 0)));
  for (int i = 0; i < grain.imax1 && i < grain.isize; ++i) e.push_back(i * grain.egrain);
  const int rest = grain.isize - grain.imax1;
  if (rest > 0) {
    const double from = (grain.imax1 - 1) * grain.egrain;
    const double step = (grain.emax2 - from) / rest;
    for (int k = 1; k < rest; ++k) e.push_back(from + k * step);
    e.push_back(grain.emax2);
  }
  return e;
}

std::vector<DensRow> density_table(const StateCount& sc, const Grain& grain) {
  const auto energies = row_energies(grain);
  std::vector<DensRow> rows;
  rows.reserve(energies.size());
  if (sc.classical.dimension != 0) {
    // Each row folds the classical rotors over every grain below it.
    int i = 0;
    for (double e : energies) {
      const Sums s = sums_at(sc, e);
      rows.push_back({++i, e, s.rho, s.w});
    }
    return rows;
  }
  // Rows rise in energy: one pass over the grains carries W from row to row,
  // adding in the same order as sums_at does.
  const double g = sc.grain;
  const long last = static_cast<long>(sc.counts.size()) - 1;
  long next = 0;
  double w = 0.0;
  int i = 0;
  for (double e : energies) {
    const long below = std::min(last, static_cast<long>(std::floor(e / g + 1e-9)));
    for (; next <= below; ++next) w += sc.counts[static_cast<size_t>(next)];
    const long centre = static_cast<long>(std::floor(e / g + 0.5));
    const double rho = centre >= 0 && centre <= last ? sc.counts[static_cast<size_t>(centre)] / g : 0.0;
    rows.push_back({++i, e, rho, w});
  }
  return rows;
}

}  // namespace kortal
