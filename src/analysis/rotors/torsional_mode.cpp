#include "analysis/rotors/torsional_mode.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "analysis/bonds.hpp"
#include "chem/isotope_mass.hpp"

namespace x2q {
namespace {

using Vec = Eigen::Vector3d;

std::vector<double> masses_of(const std::vector<Atom>& atoms) {
  std::vector<double> m;
  m.reserve(atoms.size());
  for (const Atom& a : atoms) m.push_back(isotope_mass(a.atnum));
  return m;
}

// Orthonormal basis of the mass-weighted translations and rotations (five
// for a linear geometry, three for an atom).
Eigen::MatrixXd external_motions(const std::vector<Atom>& atoms, const std::vector<double>& masses) {
  const Eigen::Index n = static_cast<Eigen::Index>(atoms.size());
  Vec com = Vec::Zero();
  double total = 0;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    com += masses[i] * Vec(atoms[i].x, atoms[i].y, atoms[i].z);
    total += masses[i];
  }
  com /= total;
  Eigen::MatrixXd e = Eigen::MatrixXd::Zero(3 * n, 6);
  for (Eigen::Index i = 0; i < n; ++i) {
    const auto& a = atoms[static_cast<std::size_t>(i)];
    const double s = std::sqrt(masses[static_cast<std::size_t>(i)]);
    const Vec r = Vec(a.x, a.y, a.z) - com;
    for (int k = 0; k < 3; ++k) {
      e(3 * i + k, k) = s;
      e.block<3, 1>(3 * i, 3 + k) = s * Vec::Unit(k).cross(r);
    }
  }
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(e, Eigen::ComputeThinU);
  const auto& sv = svd.singularValues();
  Eigen::Index rank = 0;
  while (rank < sv.size() && sv(rank) > 1e-8 * sv(0)) ++rank;
  return svd.matrixU().leftCols(rank);
}

// The overlap of every mode with every rotor's torsion: one pass over each
// mode's displacements sums, for the top of every rotor at once, what its turn
// needs (mass-weighted displacement and its moment about the origin), by
// running sums over a depth-first numbering of the bonds, where each rotor's
// top is the atoms below one bond or all but those. A top that is not (bonds
// other than this geometry's) is summed atom by atom.
std::vector<std::vector<double>> overlaps_for(const std::vector<Atom>& atoms, const std::vector<double>& masses,
                                              const std::vector<NormalMode>& modes, const std::vector<Rotor>& rotors) {
  const int n = static_cast<int>(atoms.size());
  if (masses.size() != atoms.size()) throw std::invalid_argument("torsion_overlaps: one mass per atom needed");
  const auto valid = [n](int k) { return k >= 1 && k <= n; };
  const auto at = [&](int k) {
    const Atom& a = atoms[static_cast<std::size_t>(k - 1)];
    return Vec(a.x, a.y, a.z);
  };
  const Eigen::MatrixXd ext = external_motions(atoms, masses);

  // Each rotor's turn v (the top about the bond, the frame still): E^T v and |P v|.
  struct Turn {
    Vec a, u;
    Eigen::VectorXd ext_dot;
    double norm = 0;
    int below = -1;  // the top is the atoms below this atom in the numbering (or, when `rest`, all others)
    bool rest = false;
    std::vector<int> atoms;  // 0-based, when the numbering does not give the top
  };
  std::vector<Turn> turns(rotors.size());
  for (std::size_t r = 0; r < rotors.size(); ++r) {
    const Rotor& rotor = rotors[r];
    if (!valid(rotor.pivots[0]) || !valid(rotor.pivots[1]) || rotor.pivots[0] == rotor.pivots[1])
      throw std::invalid_argument("torsion_overlaps: pivots outside the geometry");
    Turn& t = turns[r];
    t.a = at(rotor.pivots[0]);
    t.u = (at(rotor.pivots[1]) - t.a).normalized();
    double vv = 0;
    t.ext_dot = Eigen::VectorXd::Zero(ext.cols());
    for (int k : rotor.top) {
      if (!valid(k)) throw std::invalid_argument("torsion_overlaps: top atom outside the geometry");
      const Vec w = std::sqrt(masses[static_cast<std::size_t>(k - 1)]) * t.u.cross(at(k) - t.a);
      t.ext_dot += ext.middleRows(3 * (k - 1), 3).transpose() * w;
      vv += w.squaredNorm();
    }
    const double internal = vv - t.ext_dot.squaredNorm();
    t.norm = internal > 1e-24 ? std::sqrt(internal) : 0.0;
  }

  // A depth-first numbering of the bonds: the atoms below atom i are those numbered
  // from first[i] up to last[i].
  std::vector<int> order, first(atoms.size(), -1), last(atoms.size(), -1), parent(atoms.size(), -1);
  std::vector<std::vector<int>> adj;
  try {
    adj = bond_adjacency(atoms);
  } catch (const std::out_of_range&) {
    adj.assign(atoms.size(), {});  // an element without a radius: every top summed atom by atom
  }
  for (int root = 0; root < n; ++root) {
    if (first[static_cast<std::size_t>(root)] >= 0) continue;
    std::vector<std::pair<int, std::size_t>> stack{{root, 0}};
    first[static_cast<std::size_t>(root)] = static_cast<int>(order.size());
    order.push_back(root);
    while (!stack.empty()) {
      auto& [i, next] = stack.back();
      const auto& nb = adj[static_cast<std::size_t>(i)];
      if (next < nb.size()) {
        const int j = nb[next++];
        if (first[static_cast<std::size_t>(j)] < 0) {
          parent[static_cast<std::size_t>(j)] = i;
          first[static_cast<std::size_t>(j)] = static_cast<int>(order.size());
          order.push_back(j);
          stack.emplace_back(j, 0);
        }
      } else {
        last[static_cast<std::size_t>(i)] = static_cast<int>(order.size()) - 1;
        stack.pop_back();
      }
    }
  }
  for (std::size_t r = 0; r < rotors.size(); ++r) {
    Turn& t = turns[r];
    const int p = rotors[r].pivots[0] - 1, q = rotors[r].pivots[1] - 1;
    // The bond in the numbering, with c the atom below it.
    const int c = parent[static_cast<std::size_t>(p)] == q ? p : parent[static_cast<std::size_t>(q)] == p ? q : -1;
    const auto below = [&](int k) {
      return first[static_cast<std::size_t>(k)] >= first[static_cast<std::size_t>(c)] &&
             first[static_cast<std::size_t>(k)] <= last[static_cast<std::size_t>(c)];
    };
    bool fits = c >= 0;
    if (fits) {
      const std::size_t count =
          static_cast<std::size_t>(last[static_cast<std::size_t>(c)] - first[static_cast<std::size_t>(c)] + 1);
      const bool top_below = below(p);  // the top holds its pivot
      const std::size_t side = top_below ? count : atoms.size() - count;
      fits = side == rotors[r].top.size();
      for (std::size_t k = 0; fits && k < rotors[r].top.size(); ++k) fits = below(rotors[r].top[k] - 1) == top_below;
      t.below = c;
      t.rest = !top_below;
    }
    if (!fits) {
      t.below = -1;
      for (int k : rotors[r].top) t.atoms.push_back(k - 1);
    }
  }

  // Per mode, w_i = m_i d_i (sqrt(m_i) times l_i) and r_i x w_i summed below
  // each atom, then v . l = u . (sum r x w - a x sum w) over the top.
  std::vector<std::vector<double>> out(rotors.size(), std::vector<double>(modes.size(), 0.0));
  if (rotors.empty()) return out;
  // With P the projector off the external motions E (orthonormal columns) and l
  // the mass-weighted displacement, |P l|^2 = |l|^2 - |E^T l|^2, and for the
  // internal torsion t = P v / |P v|, t . P l = (v . l - (E^T v) . (E^T l)) / |P v|.
  Eigen::VectorXd l(static_cast<Eigen::Index>(3 * atoms.size()));
  std::vector<Vec> w(atoms.size()), rw(atoms.size()), sum_w(atoms.size()), sum_rw(atoms.size());
  for (std::size_t k = 0; k < modes.size(); ++k) {
    const auto& d = modes[k].disp;
    if (d.empty()) continue;
    if (d.size() != 3 * atoms.size())
      throw std::invalid_argument("torsion_overlaps: a mode's displacements do not match the geometry");
    for (std::size_t i = 0; i < 3 * atoms.size(); ++i)
      l(static_cast<Eigen::Index>(i)) = std::sqrt(masses[i / 3]) * d[i];
    const Eigen::VectorXd e = ext.transpose() * l;
    const double internal = l.squaredNorm() - e.squaredNorm();
    if (!(internal > 1e-24)) continue;  // all external motion
    const double norm = std::sqrt(internal);
    Vec total_w = Vec::Zero(), total_rw = Vec::Zero();
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      w[i] = std::sqrt(masses[i]) * l.segment<3>(static_cast<Eigen::Index>(3 * i));
      rw[i] = Vec(atoms[i].x, atoms[i].y, atoms[i].z).cross(w[i]);
      sum_w[i] = w[i];
      sum_rw[i] = rw[i];
      total_w += w[i];
      total_rw += rw[i];
    }
    for (std::size_t o = order.size(); o-- > 0;) {
      const int i = order[o];
      if (const int up = parent[static_cast<std::size_t>(i)]; up >= 0) {
        sum_w[static_cast<std::size_t>(up)] += sum_w[static_cast<std::size_t>(i)];
        sum_rw[static_cast<std::size_t>(up)] += sum_rw[static_cast<std::size_t>(i)];
      }
    }
    for (std::size_t r = 0; r < rotors.size(); ++r) {
      const Turn& t = turns[r];
      if (t.norm == 0.0) continue;
      Vec sw, srw;
      if (t.below >= 0) {
        sw = sum_w[static_cast<std::size_t>(t.below)];
        srw = sum_rw[static_cast<std::size_t>(t.below)];
        if (t.rest) {
          sw = total_w - sw;
          srw = total_rw - srw;
        }
      } else {
        sw = srw = Vec::Zero();
        for (int i : t.atoms) {
          sw += w[static_cast<std::size_t>(i)];
          srw += rw[static_cast<std::size_t>(i)];
        }
      }
      // sum over the top of (u x (r - a)) . w = u . ((r - a) x w)
      const double vl = t.u.dot(srw - t.a.cross(sw));
      const double tl = (vl - t.ext_dot.dot(e)) / t.norm;
      out[r][k] = std::min(1.0, std::fabs(tl) / norm);
    }
  }
  return out;
}

bool candidate(const NormalMode& m, TorsionCandidates candidates) {
  return !m.disp.empty() && (m.freq >= 0 || candidates == TorsionCandidates::RealAndImaginary);
}

// The best and the runner-up among the candidate modes.
TorsionalMode best_of(const std::vector<NormalMode>& modes, const std::vector<double>& overlaps,
                      TorsionCandidates candidates) {
  TorsionalMode best;
  for (std::size_t k = 0; k < modes.size(); ++k) {
    if (!candidate(modes[k], candidates)) continue;
    const int number = static_cast<int>(k) + 1;
    if (best.mode == 0 || overlaps[k] > best.overlap) {
      best.next_mode = best.mode;
      best.next_overlap = best.overlap;
      best.mode = number;
      best.overlap = overlaps[k];
      best.freq = modes[k].freq;
    } else if (best.next_mode == 0 || overlaps[k] > best.next_overlap) {
      best.next_mode = number;
      best.next_overlap = overlaps[k];
    }
  }
  best.weak = best.overlap < kClearTorsionOverlap;
  return best;
}

}  // namespace

std::vector<double> torsion_overlaps(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes,
                                     const Rotor& rotor) {
  return torsion_overlaps(atoms, masses_of(atoms), modes, rotor);
}

std::vector<double> torsion_overlaps(const std::vector<Atom>& atoms, const std::vector<double>& masses,
                                     const std::vector<NormalMode>& modes, const Rotor& rotor) {
  return overlaps_for(atoms, masses, modes, {rotor}).front();
}

TorsionalMode torsional_mode(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes, const Rotor& rotor,
                             TorsionCandidates candidates) {
  return torsional_mode(atoms, masses_of(atoms), modes, rotor, candidates);
}

TorsionalMode torsional_mode(const std::vector<Atom>& atoms, const std::vector<double>& masses,
                             const std::vector<NormalMode>& modes, const Rotor& rotor, TorsionCandidates candidates) {
  return best_of(modes, torsion_overlaps(atoms, masses, modes, rotor), candidates);
}

std::vector<TorsionalMode> torsional_modes(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes,
                                           const std::vector<Rotor>& rotors, TorsionCandidates candidates) {
  const std::vector<std::vector<double>> overlaps = overlaps_for(atoms, masses_of(atoms), modes, rotors);
  std::vector<TorsionalMode> alone;
  alone.reserve(rotors.size());
  for (const auto& o : overlaps) alone.push_back(best_of(modes, o, candidates));
  const auto usable = [&](std::size_t k) { return candidate(modes[k], candidates); };

  // The rotor-mode pairs by overlap, largest first (ties: the lower rotor, then
  // the lower mode), taken while both are free. A rotor is taken with its best
  // free mode, and before it at most one mode for each other rotor is: its
  // first R modes are all it can need.
  const auto higher = [&](std::size_t r, std::uint32_t a, std::uint32_t b) {
    return overlaps[r][a] > overlaps[r][b] || (overlaps[r][a] == overlaps[r][b] && a < b);
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  std::vector<std::uint32_t> mine;
  for (std::size_t r = 0; r < rotors.size(); ++r) {
    mine.clear();
    for (std::size_t k = 0; k < modes.size(); ++k)
      if (usable(k)) mine.push_back(static_cast<std::uint32_t>(k));
    const std::size_t keep = std::min(mine.size(), rotors.size());
    const auto by_overlap = [&](std::uint32_t a, std::uint32_t b) { return higher(r, a, b); };
    if (keep < mine.size())
      std::nth_element(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(keep), mine.end(), by_overlap);
    for (std::size_t j = 0; j < keep; ++j) pairs.emplace_back(static_cast<std::uint32_t>(r), mine[j]);
  }
  std::sort(pairs.begin(), pairs.end(), [&](const auto& x, const auto& y) {
    const double a = overlaps[x.first][x.second], b = overlaps[y.first][y.second];
    return a > b || (a == b && x < y);
  });
  std::vector<TorsionalMode> out(rotors.size());
  std::vector<char> rotor_done(rotors.size(), 0), mode_used(modes.size(), 0);
  std::size_t done = 0;
  for (const auto& [r, k] : pairs) {
    if (done == rotors.size()) break;
    if (rotor_done[r] || mode_used[k]) continue;
    rotor_done[r] = 1;
    mode_used[k] = 1;
    ++done;
    TorsionalMode& t = out[r];
    t.mode = static_cast<int>(k) + 1;
    t.freq = modes[k].freq;
    t.overlap = overlaps[r][k];
  }
  for (std::size_t r = 0; r < rotors.size(); ++r) {
    TorsionalMode& t = out[r];
    for (std::size_t k = 0; k < modes.size(); ++k)
      if (usable(k) && static_cast<int>(k) + 1 != t.mode && (t.next_mode == 0 || overlaps[r][k] > t.next_overlap)) {
        t.next_mode = static_cast<int>(k) + 1;
        t.next_overlap = overlaps[r][k];
      }
    t.weak = t.overlap < kClearTorsionOverlap;
    for (std::size_t q = 0; q < rotors.size(); ++q)
      if (q != r && alone[q].mode != 0 && alone[q].mode == alone[r].mode) t.shared = true;
    if (t.mode != alone[r].mode) t.shared = true;
  }
  return out;
}

}  // namespace x2q
