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
  GrainArray t(x, x + len);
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
    if (n1 == 0 || g == a1)
      a1 = g, ++n1;
    else if (n2 == 0 || g == a2)
      a2 = g, ++n2;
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
KORTAL_WIDE_VECTORS void fold_positions(std::vector<long> pos, GrainArray& x, GrainArray& y, long len,
                                        GrainArray& out_buffer, bool& out_unset) {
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
// itself, so u = L f follows from f and u' = L' f,
//   u[i] = f[i] - f[i - end] + sign (u'[i - origin] - u'[i - origin - back]) + u[i - A],
// with no running total to carry between rounds. Counted on one axis, grain G of
// the whole fold, round k sits at G - O_k (O_k the sum of the origins outside
// it) and reads u' at G and G - back only: so every round advances together, a
// block of grains at a time from the innermost out, and a round's values need
// keeping only as far back as the rounds read them, which for the outer rounds
// is a ring of a few thousand grains that stays in cache. Returns false (nothing
// written) for a ladder the plan cannot telescope to its end; else out holds the
// fold.

constexpr long fold_block = 2048;

// One round's values by grain G of the whole fold: element (G - off) mod ring of
// p, where a ring of 0 is a whole array that never wraps.
struct View {
  double* p = nullptr;
  long off = 0;
  long ring = 0;
  double* at(long g) const { return p + (ring == 0 ? g - off : (g - off) % ring); }
  // Grains from g on before the view wraps (a block at least for a whole array).
  long room(long g) const { return ring == 0 ? fold_block : ring - (g - off) % ring; }
};

// u[j] = ((f[j] + sign (wa[j] - wb[j])) - fe[j]) + u[j - A] over one run of grains
// that no view wraps in, `common` grains at a time so that u[j - A] is finished;
// terms not present read zeros, which leave every sum as it would be without them.
template <bool with_ladder, bool with_end>
inline void round_run(double* u, const double* up, const double* fp, const double* wa, const double* wb,
                      const double* fe, double sign, long common, long len) {
  for (long i = 0; i < len;) {
    const long m = std::min(common, len - i);
    double* __restrict ua = u + i;
    const double* __restrict pa = up + i;
    const double* __restrict fa = fp + i;
    const double* __restrict xa = wa + i;
    const double* __restrict xb = wb + i;
    const double* __restrict ea = fe + i;
    for (long j = 0; j < m; ++j) {
      double v = fa[j];
      if constexpr (with_ladder) v = v + sign * (xa[j] - xb[j]);
      if constexpr (with_end) v = v - ea[j];
      ua[j] = v + pa[j];
    }
    i += m;
  }
}

KORTAL_WIDE_VECTORS bool fold_inside_out(std::vector<long> pos, const double* f, long n, GrainArray& out) {
  struct Stage {
    long common, end, origin, back;
    double sign;
    bool more;
  };
  std::vector<Stage> stages;
  long len = n;
  Round r = plan(pos, len);
  if (pos.empty() || pos[0] != 0) return false;
  while (r.kind == Round::telescope) {
    Stage s{r.common, pos.back() + r.common, 0, 0, r.delta > 0 ? -1.0 : 1.0, r.starts.size() > 1};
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
  const long K = static_cast<long>(stages.size());
  // The innermost ladder: none (the last round has one run), one level on grain 0
  // (the input itself), or a few levels added directly.
  enum { no_inner, input_inner, direct_inner } inner = no_inner;
  if (stages.back().more) {
    if (pos.size() == 1)
      inner = input_inner;
    else if (r.kind == Round::runs)
      return false;
    else
      inner = direct_inner;
  }
  std::vector<long> offset(static_cast<std::size_t>(K) + 1, 0);
  for (long k = 0; k < K; ++k) offset[k + 1] = offset[k] + stages[k].origin;

  // views[k] holds round k (views[0] the output, views[K] the innermost ladder).
  // A ring keeps what the round itself reads (A back) and what the round outside
  // reads (back) and a block beyond that, in whole blocks so that no block's
  // writes wrap, and is a whole array when that is no shorter. Its storage has
  // room for a whole array, so that a later ladder's longer ring touches only the
  // pages it adds.
  static thread_local std::vector<GrainArray> rings;
  static thread_local std::vector<double> zeros;
  if (zeros.size() < fold_block) zeros.assign(fold_block, 0.0);
  if (rings.size() < static_cast<std::size_t>(K) + 1) rings.resize(static_cast<std::size_t>(K) + 1);
  std::vector<View> views(static_cast<std::size_t>(K) + 1);
  views[0] = View{out.data(), 0, 0};
  for (long k = 1; k <= K; ++k) {
    if (k == K && inner != direct_inner) break;
    const long kept = (k < K ? std::max(stages[k].common, stages[k - 1].back) : stages[k - 1].back) + fold_block;
    const long ring = (kept + fold_block - 1) / fold_block * fold_block;
    auto& buffer = rings[static_cast<std::size_t>(k)];
    if (ring >= n) {
      size_grain_buffer(buffer, static_cast<std::size_t>(n), static_cast<std::size_t>(n));
      views[k] = View{buffer.data(), 0, 0};
    } else {
      size_grain_buffer(buffer, static_cast<std::size_t>(ring), static_cast<std::size_t>(n));
      views[k] = View{buffer.data(), 0, ring};
    }
  }
  if (inner == input_inner) views[K] = View{const_cast<double*>(f), offset[K], 0};

  for (long g0 = 0; g0 < n; g0 += fold_block) {
    const long g1 = std::min(n, g0 + fold_block);
    if (inner == direct_inner) {
      // Rings are whole blocks and blocks start on their multiples: no wrap here.
      const View& v = views[K];
      const long a = std::max(g0, offset[K]);
      if (a < g1) {
        double* va = v.at(a);
        std::fill(va, va + (g1 - a), 0.0);
        for (long p : pos) {
          const long from = std::max(a, offset[K] + p);
          if (from < g1) add_scaled(v.at(from), f + (from - offset[K] - p), 1.0, g1 - from);
        }
      }
    }
    for (long k = K - 1; k >= 0; --k) {
      const Stage& s = stages[k];
      const View& u = views[k];
      const long base = offset[k];
      const bool ladder_in = s.more;
      const View w = ladder_in ? views[k + 1] : View{};
      const long w_from = offset[k + 1], wb_from = w_from + s.back, end_from = base + s.end, rec_from = base + s.common;
      for (long g = std::max(g0, base); g < g1;) {
        // A run of grains with the same terms present and no view wrapping.
        long stop = g1;
        for (long t : {w_from, wb_from, end_from, rec_from})
          if (t > g) stop = std::min(stop, t);
        const bool has_wa = ladder_in && g >= w_from, has_wb = ladder_in && g >= wb_from, has_end = g >= end_from,
                   has_rec = g >= rec_from;
        stop = std::min(stop, g + u.room(g));
        if (has_rec) stop = std::min(stop, g + u.room(g - s.common));
        if (has_wa) stop = std::min(stop, g + w.room(g));
        if (has_wb) stop = std::min(stop, g + w.room(g - s.back));
        const long m = stop - g;
        const double* z = zeros.data();
        const double* up = has_rec ? u.at(g - s.common) : z;
        const double* fp = f + (g - base);
        const double* wa = has_wa ? w.at(g) : z;
        const double* wb = has_wb ? w.at(g - s.back) : z;
        const double* fe = has_end ? f + (g - end_from) : z;
        double* ua = u.at(g);
        if (has_wa && has_end)
          round_run<true, true>(ua, up, fp, wa, wb, fe, s.sign, s.common, m);
        else if (has_wa)
          round_run<true, false>(ua, up, fp, wa, wb, fe, s.sign, s.common, m);
        else if (has_end)
          round_run<false, true>(ua, up, fp, wa, wb, fe, s.sign, s.common, m);
        else
          round_run<false, false>(ua, up, fp, wa, wb, fe, s.sign, s.common, m);
        g = stop;
      }
    }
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
    if (!out.empty() && out.back().index == i)
      out.back().states += states;
    else
      out.push_back({i, states});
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

void fold_harmonic(GrainArray& counts, long step) {
  running_sum(counts.data(), static_cast<long>(counts.size()), step);
}

void fold_ladder(GrainArray& counts, const std::vector<Level>& levels) {
  const long n = static_cast<long>(counts.size());
  GrainArray out(counts.size(), 0.0);
  // One contiguous pass per level keeps the inner loop a plain vector add.
  for (const Level& l : levels)
    if (l.index < n) add_scaled(out.data() + l.index, counts.data(), l.states, n - l.index);
  counts.swap(out);
}

void fold_unit_ladder(GrainArray& counts, const std::vector<Level>& levels) {
  double layers = 0.0;
  for (const Level& l : levels) {
    if (l.states != std::floor(l.states) || l.states < 1.0) return fold_ladder(counts, levels);
    layers = std::max(layers, l.states);
  }
  // Scratch kept from call to call: fresh pages would cost more than the passes.
  static thread_local GrainArray out, x, y;
  const long n = static_cast<long>(counts.size());
  size_grain_buffer(out, counts.size());
  if (layers == 1.0) {
    std::vector<long> pos;
    pos.reserve(levels.size());
    for (const Level& l : levels) pos.push_back(l.index);
    if (fold_inside_out(std::move(pos), counts.data(), n, out)) {
      counts.swap(out);
      return;
    }
  }
  size_grain_buffer(y, counts.size());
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
