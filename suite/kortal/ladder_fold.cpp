// Level ladders and their folds into the count of states.
//
// A harmonic ladder with every level on its own nearest grain has gaps of two
// sizes only, q and q + 1 grains for a frequency of q to q + 1 grains, the rarer
// one standing alone between runs of the other. A run of n levels spaced A apart
// adds S^t (1 - S^{nA}) H_A x to the fold, where S^t shifts by t grains and H_A
// is the running sum at stride A. With the run starts t_0, t_1, ... and the end
// of each run lying delta short of the next start, the sum telescopes into
//   S^{t_0} H_A x  +  sum_{j>=1} S^{t_j} (1 - S^{-delta}) H_A x  -  S^{end} H_A x,
// the fold of (1 - S^{-delta}) H_A x with the ladder of run starts, whose gaps
// are again of two sizes. Each round is one sweep over the grains and divides
// the number of levels by the run length, so a ladder of V levels takes a few
// rounds, growing as log V: the cost is grains times rounds, not grains times
// levels (or their square root, as the runs of a single period give).
#include <algorithm>
#include <cmath>

#include "common/physics.hpp"
#include "kortal.hpp"

// The folds are long runs of vector adds: where the processor has AVX2 they take
// about half the time they take in the baseline instruction set, so they are
// built for both and the loader picks one.
#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define KORTAL_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KORTAL_WIDE_VECTORS
#endif

namespace kortal {

namespace {

long grain_index(double energy, double grain) { return static_cast<long>(std::floor(energy / grain + 0.5)); }

// o[k] += s * b[k] for k < len; the arrays never overlap.
void add_scaled(double* __restrict o, const double* __restrict b, double s, long len) {
  for (long k = 0; k < len; ++k) o[k] += s * b[k];
}

// x <- H_step x on [0, len), a block of `step` grains at a time so that each
// block is one plain vector add.
void running_sum(double* x, long len, long step) {
  for (long i = step; i < len; i += step) add_scaled(x + i, x + i - step, 1.0, std::min(step, len - i));
}

// The fold by runs of evenly spaced levels (any unit ladder; used where the
// gaps are of more than two sizes, as in an anharmonic ladder): level v starts
// a run unless level v - r lies exactly `span` grains below it, for the period
// r with the fewest runs. Adds the fold of x[0, len) into out.
void fold_by_runs(const std::vector<long>& pos, const double* x, long len, double* out) {
  const long nlev = static_cast<long>(pos.size());
  auto runs = [&](long r, long& span) {
    span = pos[r] - pos[0];
    long count = 0;
    for (long v = 0; v < nlev; ++v)
      if (v < r || pos[v] - pos[v - r] != span) ++count;
    return count;
  };
  long best_r = 1, span = 0, best = runs(1, span);
  for (long r = 2; r < nlev && r <= 256 && best > 1; ++r) {
    long s = 0;
    const long c = runs(r, s);
    if (c < best) best = c, best_r = r;
  }
  if (2 * best + 1 >= nlev) {
    for (long p : pos) add_scaled(out + p, x, 1.0, len - p);
    return;
  }
  runs(best_r, span);
  std::vector<double> t(x, x + len);
  running_sum(t.data(), len, span);
  for (long v = 0; v < nlev; ++v) {
    if (v >= best_r && pos[v] - pos[v - best_r] == span) continue;
    long m = 1;
    for (long w = v; w + best_r < nlev && pos[w + best_r] - pos[w] == span; w += best_r) ++m;
    const long first = pos[v], past = first + m * span;
    if (first < len) add_scaled(out + first, t.data(), 1.0, len - first);
    if (past < len) add_scaled(out + past, t.data(), -1.0, len - past);
  }
}

// How one round folds a ladder: level by level (a few levels), by runs (gaps of
// more than two sizes), or by telescoping the runs of the commoner gap.
struct Round {
  enum Kind { direct, runs, telescope } kind = direct;
  long common = 0, delta = 0;  // the commoner gap; the rarer one less it
  std::vector<long> starts;    // run starts
};

Round plan(std::vector<long>& pos, long len) {
  while (!pos.empty() && pos.back() >= len) pos.pop_back();
  Round r;
  if (pos.size() <= 3) return r;
  long a1 = 0, a2 = 0, n1 = 0, n2 = 0;
  for (std::size_t k = 1; k < pos.size(); ++k) {
    const long g = pos[k] - pos[k - 1];
    if (n1 == 0 || g == a1) a1 = g, ++n1;
    else if (n2 == 0 || g == a2) a2 = g, ++n2;
    else {
      r.kind = pos.size() <= 16 ? Round::direct : Round::runs;
      return r;
    }
  }
  // The rarer gap separates runs of the commoner one (one run when all gaps are equal).
  r.kind = Round::telescope;
  r.common = n1 >= n2 ? a1 : a2;
  const long sep = n2 == 0 ? 0 : n1 >= n2 ? a2 : a1;
  r.delta = sep - r.common;
  r.starts.push_back(pos[0]);
  for (std::size_t k = 1; n2 > 0 && k < pos.size(); ++k)
    if (pos[k] - pos[k - 1] == sep) r.starts.push_back(pos[k]);
  return r;
}

// out <- out + the fold of x (length len) with the unit ladder at `pos`
// (increasing, distinct); `out_unset` says that out holds nothing yet (not even
// zeros), which lets the first round hand its running sum over whole. x and y
// are scratch; all three have the length of out.
KORTAL_WIDE_VECTORS void fold_positions(std::vector<long> pos, std::vector<double>& x, std::vector<double>& y,
                                        long len, std::vector<double>& out_buffer, bool& out_unset) {
  long shift = 0;       // x[i] belongs at out[shift + i]
  bool summed = false;  // x holds the running sum of this round already
  Round r = plan(pos, len);
  auto out = [&] {
    if (out_unset) std::fill(out_buffer.begin(), out_buffer.end(), 0.0), out_unset = false;
    return out_buffer.data() + shift;
  };
  for (;;) {
    if (r.kind == Round::direct) {
      for (long p : pos) add_scaled(out() + p, x.data(), 1.0, len - p);
      return;
    }
    if (r.kind == Round::runs) return fold_by_runs(pos, x.data(), len, out());
    const long common = r.common, delta = r.delta, t0 = pos[0], end = pos.back() + common;
    // The next round: the ladder of run starts from the second on.
    const bool more = r.starts.size() > 1;
    const long t1 = more ? r.starts[1] : len, origin = delta > 0 ? t1 - delta : t1;
    const long next = more ? len - origin : 0, back = delta > 0 ? delta : -delta;
    std::vector<long> npos;
    for (std::size_t j = 1; j < r.starts.size(); ++j) npos.push_back(r.starts[j] - t1);
    Round nr = more ? plan(npos, next) : Round{};
    const bool fuse = nr.kind == Round::telescope;
    const long ncommon = nr.common;
    // The first round's running sum becomes the whole of out, when the end
    // term below reads none of what it writes.
    const bool take = out_unset && shift == 0 && t0 == 0 && len == static_cast<long>(out_buffer.size()) &&
                      (end >= len || 2 * end >= len);
    const double sign = delta > 0 ? -1.0 : 1.0;
    double* b = x.data();
    double* c = y.data();
    double* o = take ? nullptr : out();
    // One sweep in blocks that stay in cache, each block in up to four steps:
    // b = H_common x in place (unless done), out += S^{t0} b, c = (1 - S^{-delta}) b
    // from the second run start on (beginning delta grains before that start when
    // delta > 0), that is sign * (b - S^{back} b), and the next round's running
    // sum of c.
    const long block = std::max(common, 4096 / common * common);
    for (long s0 = 0; s0 < len; s0 += block) {
      const long s1 = std::min(len, s0 + block);
      if (!summed)
        for (long i = std::max(s0, common); i < s1; i += common)
          add_scaled(b + i, b + i - common, 1.0, std::min(common, s1 - i));
      if (o && s0 + t0 < len) add_scaled(o + t0 + s0, b + s0, 1.0, std::min(s1, len - t0) - s0);
      const long zend = std::min(s1, next), zmid = std::clamp(back, s0, std::max(s0, zend));
      for (long z = s0; z < zmid; ++z) c[z] = sign * b[z];
      for (long z = zmid; z < zend; ++z) c[z] = sign * (b[z] - b[z - back]);
      if (fuse)
        for (long i = std::max(s0, ncommon); i < zend; i += ncommon)
          add_scaled(c + i, c + i - ncommon, 1.0, std::min(ncommon, zend - i));
    }
    if (take) {
      out_buffer.swap(x);
      out_unset = false;
      b = out_buffer.data();
      o = b;
    }
    if (end < len) add_scaled(o + end, b, -1.0, len - end);
    if (!more) return;
    x.swap(y);
    len = next;
    shift += origin;
    pos = std::move(npos);
    r = std::move(nr);
    summed = fuse;
  }
}

// The same fold evaluated from the innermost ladder out. Each round of the plan
// above is L = H_A (1 - S^{end} + sign S^{origin} (1 - S^{back}) L'), with L' the
// ladder of run starts; as every operator commutes, L' can act on the input f
// itself, so u = L f follows from f and u' = L' f in one fused pass per round,
// u[i] = f[i] - f[i - end] + sign (u'[i - origin] - u'[i - origin - back]) + u[i - A],
// with no running total to carry between rounds. Returns false (nothing written)
// for a ladder the plan cannot telescope to its end; else out holds the fold.
KORTAL_WIDE_VECTORS bool fold_inside_out(std::vector<long> pos, const double* f, long n,
                                         std::vector<double>& out, std::vector<double>& scratch) {
  struct Stage {
    long common, end, origin, back, len;
    double sign;
    bool more;
  };
  std::vector<Stage> stages;
  long len = n;
  Round r = plan(pos, len);
  if (pos.empty() || pos[0] != 0) return false;
  while (r.kind == Round::telescope) {
    Stage s{r.common, pos.back() + r.common, 0, 0, len, r.delta > 0 ? -1.0 : 1.0, r.starts.size() > 1};
    if (!s.more) {
      stages.push_back(s);
      break;
    }
    const long t1 = r.starts[1];
    s.origin = r.delta > 0 ? t1 - r.delta : t1;
    s.back = r.delta > 0 ? r.delta : -r.delta;
    stages.push_back(s);
    std::vector<long> npos;
    npos.reserve(r.starts.size() - 1);
    for (std::size_t j = 1; j < r.starts.size(); ++j) npos.push_back(r.starts[j] - t1);
    pos = std::move(npos);
    len -= s.origin;
    r = plan(pos, len);
  }
  if (stages.empty()) return false;
  // The innermost ladder: a few levels, or gaps of more than two sizes.
  const double* inner = nullptr;
  if (stages.back().more && pos.size() == 1) {
    inner = f;  // a single level, on grain 0: the input itself
  } else if (stages.back().more) {
    if (r.kind == Round::runs) return false;
    double* v = (stages.size() % 2 == 0 ? out : scratch).data();
    std::fill(v, v + len, 0.0);
    for (long p : pos) add_scaled(v + p, f, 1.0, len - p);
    inner = v;
  }
  constexpr long block = 2048;
  for (std::size_t k = stages.size(); k-- > 0;) {
    const Stage& s = stages[k];
    double* __restrict u = (k % 2 == 0 ? out : scratch).data();
    const double* __restrict w = inner;
    const long lag = s.more ? s.origin + s.back : 0, full_from = std::max(lag, s.common);
    for (long s0 = 0; s0 < s.len; s0 += block) {
      const long s1 = std::min(s.len, s0 + block);
      if (s0 >= full_from && s1 <= s.end) {
        // Every term but the end one: the running sum joins the pass, a run of
        // at most `common` grains at a time so that it reads only finished grains.
        const double sg = s.sign;
        for (long i = s0; i < s1;) {
          const long m = std::min(s.common, s1 - i);
          const double* __restrict fa = f + i;
          const double* __restrict up = u + (i - s.common);
          double* __restrict ua = u + i;
          if (s.more) {
            const double* __restrict wa = w + (i - s.origin);
            const double* __restrict wb = w + (i - lag);
            for (long j = 0; j < m; ++j) ua[j] = fa[j] + sg * (wa[j] - wb[j]) + up[j];
          } else {
            for (long j = 0; j < m; ++j) ua[j] = fa[j] + up[j];
          }
          i += m;
        }
        continue;
      }
      if (s.more) {
        // Before origin + back only some of the terms reach back to index 0.
        const long bulk = std::clamp(lag, s0, s1);
        const long mid = std::clamp(s.origin, s0, bulk);
        for (long i = s0; i < mid; ++i) u[i] = f[i];
        for (long i = mid; i < bulk; ++i) u[i] = f[i] + s.sign * w[i - s.origin];
        if (bulk < s1) {
          const double* __restrict wa = w + (bulk - s.origin);
          const double* __restrict wb = w + (bulk - lag);
          const double* __restrict fa = f + bulk;
          double* __restrict ua = u + bulk;
          const double sg = s.sign;
          for (long j = 0; j < s1 - bulk; ++j) ua[j] = fa[j] + sg * (wa[j] - wb[j]);
        }
      } else {
        for (long i = s0; i < s1; ++i) u[i] = f[i];
      }
      for (long i = std::max(s0, s.end); i < s1; ++i) u[i] -= f[i - s.end];
      for (long i = std::max(s0, s.common); i < s1; i += s.common)
        add_scaled(u + i, u + i - s.common, 1.0, std::min(s.common, s1 - i));
    }
    inner = u;
  }
  return true;
}

}  // namespace

std::vector<Level> ladder(const Dof& dof, double grain, long maxindex) {
  std::vector<Level> out;
  // Levels come in increasing energy, so equal indexes are neighbours.
  auto add = [&](double energy, double states) {
    const long i = grain_index(energy, grain);
    if (i > maxindex) return;
    if (!out.empty() && out.back().index == i) out.back().states += states;
    else out.push_back({i, states});
  };
  const double top = (maxindex + 0.5) * grain;
  if (dof.kind == DofKind::vib) {
    // Levels nu*v + x*v*(v+1), up to the top or to where an anharmonic ladder turns over.
    double prev = -1.0;
    for (long v = 0;; ++v) {
      const double e = dof.frequency * v + dof.anharmonicity * v * (v + 1);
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
  return out;
}

void fold_harmonic(std::vector<double>& counts, long step) {
  running_sum(counts.data(), static_cast<long>(counts.size()), step);
}

void fold_ladder(std::vector<double>& counts, const std::vector<Level>& levels) {
  const long n = static_cast<long>(counts.size());
  std::vector<double> out(counts.size(), 0.0);
  // One contiguous pass per level keeps the inner loop a plain vector add.
  for (const Level& l : levels)
    if (l.index < n) add_scaled(out.data() + l.index, counts.data(), l.states, n - l.index);
  counts.swap(out);
}

void fold_unit_ladder(std::vector<double>& counts, const std::vector<Level>& levels) {
  double layers = 0.0;
  for (const Level& l : levels) {
    if (l.states != std::floor(l.states) || l.states < 1.0) return fold_ladder(counts, levels);
    layers = std::max(layers, l.states);
  }
  // Scratch kept from call to call: fresh pages would cost more than the passes.
  static thread_local std::vector<double> out, x, y;
  const long n = static_cast<long>(counts.size());
  size_grain_buffer(out, counts.size());
  size_grain_buffer(y, counts.size());
  if (layers == 1.0) {
    std::vector<long> pos;
    pos.reserve(levels.size());
    for (const Level& l : levels) pos.push_back(l.index);
    if (fold_inside_out(std::move(pos), counts.data(), n, out, y)) {
      counts.swap(out);
      return;
    }
  }
  bool out_unset = true;
  // Levels that share a grain (a frequency below one grain) are layers of unit
  // ladders: the grains with at least one level, those with at least two, ...
  for (double layer = 1.0; layer <= layers; layer += 1.0) {
    std::vector<long> pos;
    for (const Level& l : levels)
      if (l.states >= layer) pos.push_back(l.index);
    if (layer < layers) {
      x = counts;
      fold_positions(std::move(pos), x, y, n, out, out_unset);
    } else {
      counts.swap(x);
      fold_positions(std::move(pos), x, y, n, out, out_unset);
    }
  }
  if (out_unset) std::fill(out.begin(), out.end(), 0.0);
  counts.swap(out);
}

}  // namespace kortal
