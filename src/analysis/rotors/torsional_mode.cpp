#include "analysis/rotors/torsional_mode.hpp"

#include <Eigen/Dense>
#include <cmath>
#include <stdexcept>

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

// Unit vector of the mass-weighted displacement with the external motion taken out; zero when nothing is left.
bool candidate(const NormalMode& m, TorsionCandidates candidates) {
  return !m.disp.empty() && (m.freq >= 0 || candidates == TorsionCandidates::RealAndImaginary);
}

Eigen::VectorXd internal_unit(Eigen::VectorXd v, const Eigen::MatrixXd& ext) {
  v -= ext * (ext.transpose() * v);
  const double norm = v.norm();
  return norm > 1e-12 ? Eigen::VectorXd(v / norm) : Eigen::VectorXd(Eigen::VectorXd::Zero(v.size()));
}

}  // namespace

std::vector<double> torsion_overlaps(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes,
                                     const Rotor& rotor) {
  return torsion_overlaps(atoms, masses_of(atoms), modes, rotor);
}

std::vector<double> torsion_overlaps(const std::vector<Atom>& atoms, const std::vector<double>& masses,
                                     const std::vector<NormalMode>& modes, const Rotor& rotor) {
  const int n = static_cast<int>(atoms.size());
  if (masses.size() != atoms.size()) throw std::invalid_argument("torsion_overlaps: one mass per atom needed");
  const auto valid = [n](int k) { return k >= 1 && k <= n; };
  if (!valid(rotor.pivots[0]) || !valid(rotor.pivots[1]) || rotor.pivots[0] == rotor.pivots[1])
    throw std::invalid_argument("torsion_overlaps: pivots outside the geometry");
  const auto at = [&](int k) {
    const Atom& a = atoms[static_cast<std::size_t>(k - 1)];
    return Vec(a.x, a.y, a.z);
  };
  const Vec a = at(rotor.pivots[0]);
  const Vec u = (at(rotor.pivots[1]) - a).normalized();

  // The top turning about the bond, the frame still, mass-weighted.
  Eigen::VectorXd turn = Eigen::VectorXd::Zero(3 * n);
  for (int k : rotor.top) {
    if (!valid(k)) throw std::invalid_argument("torsion_overlaps: top atom outside the geometry");
    turn.segment<3>(3 * (k - 1)) = std::sqrt(masses[static_cast<std::size_t>(k - 1)]) * u.cross(at(k) - a);
  }
  const Eigen::MatrixXd ext = external_motions(atoms, masses);
  const Eigen::VectorXd t = internal_unit(turn, ext);

  std::vector<double> overlaps;
  overlaps.reserve(modes.size());
  for (const NormalMode& m : modes) {
    if (m.disp.empty()) {
      overlaps.push_back(0.0);
      continue;
    }
    if (m.disp.size() != 3 * atoms.size())
      throw std::invalid_argument("torsion_overlaps: a mode's displacements do not match the geometry");
    Eigen::VectorXd l(3 * n);
    for (Eigen::Index i = 0; i < 3 * n; ++i)
      l(i) = std::sqrt(masses[static_cast<std::size_t>(i / 3)]) * m.disp[static_cast<std::size_t>(i)];
    overlaps.push_back(std::min(1.0, std::fabs(t.dot(internal_unit(l, ext)))));
  }
  return overlaps;
}

TorsionalMode torsional_mode(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes, const Rotor& rotor,
                             TorsionCandidates candidates) {
  return torsional_mode(atoms, masses_of(atoms), modes, rotor, candidates);
}

TorsionalMode torsional_mode(const std::vector<Atom>& atoms, const std::vector<double>& masses,
                             const std::vector<NormalMode>& modes, const Rotor& rotor, TorsionCandidates candidates) {
  const auto overlaps = torsion_overlaps(atoms, masses, modes, rotor);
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

std::vector<TorsionalMode> torsional_modes(const std::vector<Atom>& atoms, const std::vector<NormalMode>& modes,
                                           const std::vector<Rotor>& rotors, TorsionCandidates candidates) {
  const std::vector<double> masses = masses_of(atoms);
  std::vector<std::vector<double>> overlaps;
  std::vector<TorsionalMode> alone;
  for (const Rotor& r : rotors) {
    overlaps.push_back(torsion_overlaps(atoms, masses, modes, r));
    alone.push_back(torsional_mode(atoms, masses, modes, r, candidates));
  }
  const auto usable = [&](std::size_t k) { return candidate(modes[k], candidates); };

  std::vector<TorsionalMode> out(rotors.size());
  std::vector<char> rotor_done(rotors.size(), 0), mode_used(modes.size(), 0);
  for (std::size_t round = 0; round < rotors.size(); ++round) {
    std::size_t br = rotors.size(), bk = modes.size();
    for (std::size_t r = 0; r < rotors.size(); ++r) {
      if (rotor_done[r]) continue;
      for (std::size_t k = 0; k < modes.size(); ++k)
        if (usable(k) && !mode_used[k] && (bk == modes.size() || overlaps[r][k] > overlaps[br][bk])) {
          br = r;
          bk = k;
        }
    }
    if (bk == modes.size()) break;  // fewer modes than rotors
    rotor_done[br] = 1;
    mode_used[bk] = 1;
    TorsionalMode& t = out[br];
    t.mode = static_cast<int>(bk) + 1;
    t.freq = modes[bk].freq;
    t.overlap = overlaps[br][bk];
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
