#include <cmath>

#include "common/physics.hpp"
#include "kortal.hpp"

namespace kortal {

namespace {
long grainindex(double energy, double grain) { return static_cast<long>(std::floor(energy / grain + 0.5)); }
}  // namespace

std::vector<Level> ladder(const Dof& dof, double grain, long maxindex) {
  std::vector<double> at(static_cast<size_t>(maxindex) + 1, 0.0);
  auto add = [&](double energy, double states) {
    long i = grainindex(energy, grain);
    if (i <= maxindex) at[static_cast<size_t>(i)] += states;
  };
  const double top = (maxindex + 0.5) * grain;
  if (dof.kind == DofKind::vib) {
    // Levels nu*v + x*v*(v+1), up to the top or to where an anharmonic ladder turns over.
    double prev = -1.0;
    for (long v = 0;; ++v) {
      double e = dof.frequency * v + dof.anharmonicity * v * (v + 1);
      if (e > top || e <= prev) break;
      add(e, 1.0);
      prev = e;
    }
  } else if (dof.kind == DofKind::qrot && dof.moment > 0.0) {
    const double b = suite::constants::rotational_b / dof.moment;
    if (dof.dimension == 1) {
      add(0.0, 1.0 / dof.symmetry);
      for (long k = 1; b * k * k <= top; ++k) add(b * k * k, 2.0 / dof.symmetry);
    } else {
      for (long j = 0; b * j * (j + 1) <= top; ++j) add(b * j * (j + 1), (2.0 * j + 1.0) / dof.symmetry);
    }
  } else {
    // An absent rotor (moment 0), or a classical one folded in later: the ground level only.
    add(0.0, 1.0);
  }
  std::vector<Level> out;
  for (size_t i = 0; i < at.size(); ++i)
    if (at[i] != 0.0) out.push_back({static_cast<long>(i), at[i]});
  return out;
}

void foldharmonic(std::vector<double>& counts, long step) {
  const long n = static_cast<long>(counts.size());
  double* a = counts.data();
  for (long i = step; i < n; ++i) a[i] += a[i - step];
}

namespace {
// o[k] += s * b[k] for k < len; the arrays never overlap.
void addscaled(double* __restrict o, const double* __restrict b, double s, long len) {
  for (long k = 0; k < len; ++k) o[k] += s * b[k];
}

// Runs of a unit ladder for a period of r levels: level v starts a run unless
// level v - r lies exactly `span` grains below it.
struct Runs {
  long period = 0;
  long span = 0;
  long count = 0;
};

Runs countruns(const std::vector<Level>& levels, long r) {
  const long n = static_cast<long>(levels.size());
  Runs out{r, levels[r].index - levels[0].index, 0};
  for (long v = 0; v < n; ++v)
    if (v < r || levels[v].index - levels[v - r].index != out.span) ++out.count;
  return out;
}
}  // namespace

void foldladder(std::vector<double>& counts, const std::vector<Level>& levels) {
  const long n = static_cast<long>(counts.size());
  std::vector<double> out(counts.size(), 0.0);
  const double* b = counts.data();
  double* o = out.data();
  // One contiguous pass per level keeps the inner loop a plain vector add.
  for (const Level& l : levels) {
    const double s = l.states;
    addscaled(o + l.index, b, s, n - l.index);
  }
  counts.swap(out);
}

void foldunitladder(std::vector<double>& counts, const std::vector<Level>& levels) {
  const long nlev = static_cast<long>(levels.size());
  bool unit = nlev >= 2;
  for (long v = 0; unit && v < nlev; ++v) unit = levels[v].states == 1.0;
  if (!unit) return foldladder(counts, levels);
  // Levels of a harmonic ladder on the grain recur almost exactly every r levels
  // (r grains apart by the same span), so the ladder splits into few runs of
  // evenly spaced levels; a run of m levels adds T[i - first] - T[i - first - m*span]
  // with T the running sum of the counts at stride span. Pick the period with
  // the fewest runs.
  Runs best = countruns(levels, 1);
  for (long r = 2; r < nlev && r <= 256 && best.count > 1; ++r) {
    Runs c = countruns(levels, r);
    if (c.count < best.count) best = c;
  }
  if (best.count == 1) return foldharmonic(counts, best.span);
  if (2 * best.count + 1 >= nlev) return foldladder(counts, levels);

  const long n = static_cast<long>(counts.size());
  std::vector<double> t(counts);
  foldharmonic(t, best.span);
  std::vector<double> out(counts.size(), 0.0);
  const long r = best.period, span = best.span;
  for (long v = 0; v < nlev; ++v) {
    if (v >= r && levels[v].index - levels[v - r].index == span) continue;
    long m = 1;
    for (long w = v; w + r < nlev && levels[w + r].index - levels[w].index == span; w += r) ++m;
    const long first = levels[v].index, past = first + m * span;
    if (first < n) addscaled(out.data() + first, t.data(), 1.0, n - first);
    if (past < n) addscaled(out.data() + past, t.data(), -1.0, n - past);
  }
  counts.swap(out);
}

ClassicalRotors combinerotors(const std::vector<Dof>& dofs) {
  // Rotor i alone: W_i(E) = c_i E^(d_i/2), c = 2/(sigma sqrt(B)) in one dimension and
  // 1/(sigma B) in two. Folding densities of such powers gives
  // W(E) = prod(c_i Gamma(d_i/2 + 1)) / Gamma(D/2 + 1) * E^(D/2), D = sum d_i.
  ClassicalRotors r;
  double c = 1.0;
  for (const Dof& d : dofs) {
    if (d.kind != DofKind::rot || d.moment <= 0.0) continue;
    const double b = suite::constants::rotational_b / d.moment;
    const double ci = d.dimension == 1 ? 2.0 / (d.symmetry * std::sqrt(b)) : 1.0 / (d.symmetry * b);
    c *= ci * std::tgamma(0.5 * d.dimension + 1.0);
    r.dimension += d.dimension;
  }
  if (r.dimension > 0) r.coefficient = c / std::tgamma(0.5 * r.dimension + 1.0);
  return r;
}

double classicalsum(const ClassicalRotors& rot, double x) {
  if (rot.dimension == 0) return x >= 0.0 ? 1.0 : 0.0;
  if (x <= 0.0) return 0.0;
  double p = 1.0;
  for (int k = 0; k < rot.dimension / 2; ++k) p *= x;
  if (rot.dimension % 2) p *= std::sqrt(x);
  return rot.coefficient * p;
}

StateCount countstates(const std::vector<Dof>& dofs, double grain, double top) {
  if (!(grain > 0.0)) throw std::invalid_argument("the energy grain must be above zero");
  StateCount sc;
  sc.grain = grain;
  const long maxindex = grainindex(top, grain) + 1;
  if (maxindex > 100'000'000)
    throw std::invalid_argument("the grain is too fine: more than 100 million grains up to the last row");
  sc.counts.assign(static_cast<size_t>(maxindex) + 1, 0.0);
  sc.counts[0] = 1.0;
  // Vibrations first: their counts are whole numbers, which the running sums
  // then carry without rounding.
  for (const Dof& d : dofs) {
    if (d.kind != DofKind::vib) continue;
    if (d.frequency < 0.5 * grain) throw std::invalid_argument("frequency below half a grain");
    const auto levels = ladder(d, grain, maxindex);
    for (int k = 0; k < d.degeneracy; ++k) foldunitladder(sc.counts, levels);
  }
  for (const Dof& d : dofs)
    if (d.kind == DofKind::qrot) foldladder(sc.counts, ladder(d, grain, maxindex));
  sc.classical = combinerotors(dofs);
  return sc;
}

}  // namespace kortal
