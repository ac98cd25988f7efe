// The torsional overlaps worked out once per molecule against the plain
// projection, rotor by rotor, on real logs; and the assignment against the
// plain greedy search over every rotor and mode.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>

#include "analysis/rotors/find_rotors.hpp"
#include "analysis/rotors/torsional_mode.hpp"
#include "chem/isotope_mass.hpp"
#include "readers/read_output.hpp"
#include "support/test_dirs.hpp"

namespace {

// |t . P l| / |P l| with P = 1 - Q Q^T from a QR of the translations and rotations.
std::vector<double> plain_overlaps(const std::vector<x2q::Atom>& atoms, const std::vector<x2q::NormalMode>& modes,
                                   const x2q::Rotor& rotor) {
  const Eigen::Index n = static_cast<Eigen::Index>(atoms.size());
  Eigen::VectorXd sq(3 * n);
  Eigen::Vector3d com = Eigen::Vector3d::Zero();
  double total = 0;
  for (Eigen::Index i = 0; i < n; ++i) {
    const double m = x2q::isotope_mass(atoms[static_cast<std::size_t>(i)].atnum);
    sq.segment<3>(3 * i).setConstant(std::sqrt(m));
    com += m * Eigen::Vector3d(atoms[static_cast<std::size_t>(i)].x, atoms[static_cast<std::size_t>(i)].y,
                               atoms[static_cast<std::size_t>(i)].z);
    total += m;
  }
  com /= total;
  const auto pos = [&](Eigen::Index i) {
    const x2q::Atom& a = atoms[static_cast<std::size_t>(i)];
    return Eigen::Vector3d(a.x, a.y, a.z);
  };
  Eigen::MatrixXd e = Eigen::MatrixXd::Zero(3 * n, 6);
  for (Eigen::Index i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      e(3 * i + k, k) = sq(3 * i);
      e.block<3, 1>(3 * i, 3 + k) = sq(3 * i) * Eigen::Vector3d::Unit(k).cross(pos(i) - com);
    }
  const Eigen::MatrixXd q = e.householderQr().householderQ() * Eigen::MatrixXd::Identity(3 * n, 6);
  const auto project = [&](const Eigen::VectorXd& v) { return Eigen::VectorXd(v - q * (q.transpose() * v)); };
  const Eigen::Vector3d a = pos(rotor.pivots[0] - 1), u = (pos(rotor.pivots[1] - 1) - a).normalized();
  Eigen::VectorXd turn = Eigen::VectorXd::Zero(3 * n);
  for (int k : rotor.top) turn.segment<3>(3 * (k - 1)) = sq(3 * (k - 1)) * u.cross(pos(k - 1) - a);
  const Eigen::VectorXd t = project(turn).normalized();
  std::vector<double> out;
  for (const x2q::NormalMode& m : modes) {
    const Eigen::VectorXd l = project(sq.cwiseProduct(Eigen::Map<const Eigen::VectorXd>(m.disp.data(), 3 * n)));
    out.push_back(std::abs(t.dot(l)) / l.norm());
  }
  return out;
}

TEST(TorsionOverlaps, AgreeWithThePlainProjectionAndGreedySearch) {
  GAUSSIAN_OR_SKIP();
  for (const char* log : {"butadiene12.log", "dvb.log", "ts1.log"}) {
    SCOPED_TRACE(log);
    const x2q::Species sp = x2q::read_species((x2qtest::gaussian_dir() / log).string());
    const auto& atoms = sp.mode_atoms.size() == sp.atoms.size() ? sp.mode_atoms : sp.atoms;
    ASSERT_FALSE(sp.modes.empty());
    std::vector<x2q::Rotor> rotors = x2q::find_rotors(atoms);
    // A top that is no side of a bond (the pivot and one neighbour) goes the atom-by-atom way.
    x2q::Rotor odd = rotors.empty() ? x2q::Rotor{{1, 2}, {1}} : rotors.front();
    odd.top = {odd.pivots[0], odd.pivots[0] == 1 ? 3 : 1};
    rotors.push_back(odd);
    std::vector<std::vector<double>> plain;
    for (const x2q::Rotor& r : rotors) {
      plain.push_back(plain_overlaps(atoms, sp.modes, r));
      const std::vector<double> got = x2q::torsion_overlaps(atoms, sp.modes, r);
      ASSERT_EQ(got.size(), plain.back().size());
      for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], plain.back()[k], 1e-9) << "mode " << k + 1;
    }
    // The greedy search as plainly as it can be written: the best free pair,
    // again and again (pairs tied to 1e-9, as a symmetric molecule's are, either way).
    const auto modes = x2q::torsional_modes(atoms, sp.modes, rotors);
    std::vector<char> rotor_done(rotors.size(), 0), mode_used(sp.modes.size(), 0);
    for (std::size_t round = 0; round < rotors.size(); ++round) {
      double best = -1;
      for (std::size_t r = 0; r < rotors.size(); ++r)
        for (std::size_t k = 0; k < sp.modes.size(); ++k)
          if (!rotor_done[r] && !mode_used[k] && sp.modes[k].freq >= 0) best = std::max(best, plain[r][k]);
      if (best < 0) break;
      std::size_t taken = rotors.size();
      for (std::size_t r = 0; r < rotors.size() && taken == rotors.size(); ++r) {
        const int k = modes[r].mode - 1;
        if (!rotor_done[r] && k >= 0 && !mode_used[static_cast<std::size_t>(k)] &&
            std::abs(plain[r][static_cast<std::size_t>(k)] - best) < 1e-9)
          taken = r;
      }
      ASSERT_LT(taken, rotors.size()) << "round " << round << ": no rotor took a best pair (" << best << ")";
      rotor_done[taken] = 1;
      mode_used[static_cast<std::size_t>(modes[taken].mode - 1)] = 1;
    }
  }
}

}  // namespace
