// The torsional mode: exact where symmetry makes the torsion a normal mode by
// itself, and on the real logs.
#include "analysis/rotors/torsional_mode.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analysis/test_geometry.hpp"
#include "chem/isotope_mass.hpp"
#include "readers/gaussian/read_gaussian_modes.hpp"
#include "support/test_dirs.hpp"

namespace {

using x2qtest::ethane;
using x2qtest::ethane_rotor;
using x2qtest::ZMatrix;

// Normal modes of a network of springs between every pair of atoms (stiffness
// `k(i, j)`), lowest first, as Gaussian prints them: Cartesian displacements
// of unit length, the six zero modes of the free molecule left out.
template <class K>
std::vector<x2q::NormalMode> spring_modes(const std::vector<x2q::Atom>& atoms, const std::vector<double>& masses, K k) {
  const Eigen::Index n = static_cast<Eigen::Index>(atoms.size());
  Eigen::MatrixXd h = Eigen::MatrixXd::Zero(3 * n, 3 * n);
  for (Eigen::Index i = 0; i < n; ++i)
    for (Eigen::Index j = i + 1; j < n; ++j) {
      const auto& a = atoms[static_cast<std::size_t>(i)];
      const auto& b = atoms[static_cast<std::size_t>(j)];
      const Eigen::Vector3d e = Eigen::Vector3d(b.x - a.x, b.y - a.y, b.z - a.z).normalized();
      const Eigen::Matrix3d block = k(static_cast<int>(i), static_cast<int>(j)) * e * e.transpose();
      h.block<3, 3>(3 * i, 3 * i) += block;
      h.block<3, 3>(3 * j, 3 * j) += block;
      h.block<3, 3>(3 * i, 3 * j) -= block;
      h.block<3, 3>(3 * j, 3 * i) -= block;
    }
  Eigen::VectorXd w(3 * n);
  for (Eigen::Index i = 0; i < 3 * n; ++i) w(i) = 1.0 / std::sqrt(masses[static_cast<std::size_t>(i / 3)]);
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(w.asDiagonal() * h * w.asDiagonal());
  std::vector<x2q::NormalMode> modes;
  for (Eigen::Index c = 6; c < 3 * n; ++c) {
    EXPECT_GT(eig.eigenvalues()(c), 1e-6) << "the network is not rigid";
    const Eigen::VectorXd x = (w.asDiagonal() * eig.eigenvectors().col(c)).normalized();
    modes.push_back({std::sqrt(eig.eigenvalues()(c)), std::vector<double>(x.data(), x.data() + x.size())});
  }
  return modes;
}

TEST(TorsionalMode, SymmetryMakesEthaneTorsionAModeOfItsOwn) {
  // In D3d (and in C3v for CH3-CD3) the torsion is the only mode of its
  // symmetry species, so it is a normal mode whatever the force constants.
  // Stiff springs between the two methyls' hydrogens push it above other
  // modes: the answer is not the lowest frequency.
  const ZMatrix m = ethane();
  const auto& atoms = m.atoms();
  const auto stiffness = [&](int i, int j) {
    const bool hh_across = atoms[static_cast<std::size_t>(i)].atnum == 1 &&
                           atoms[static_cast<std::size_t>(j)].atnum == 1 && (i < 5) != (j < 5);
    return hh_across ? 30.0 : 1.0;
  };
  for (double far_hydrogen_mass : {x2q::isotope_mass(1), 2.01410177812}) {
    SCOPED_TRACE(far_hydrogen_mass);
    std::vector<double> masses;
    for (const auto& a : atoms) masses.push_back(x2q::isotope_mass(a.atnum));
    for (int k : {5, 6, 7}) masses[static_cast<std::size_t>(k)] = far_hydrogen_mass;
    const auto modes = spring_modes(atoms, masses, stiffness);
    ASSERT_EQ(modes.size(), 18u);
    const auto t = x2q::torsional_mode(atoms, masses, modes, ethane_rotor());
    EXPECT_NEAR(t.overlap, 1.0, 1e-9);
    EXPECT_NEAR(t.next_overlap, 0.0, 1e-9);
    EXPECT_FALSE(t.weak);
    EXPECT_GT(t.mode, 1) << "the stiffened torsion should not be the lowest mode";
    // The other top turning gives the same mode: the molecule's rotation is taken out.
    x2q::Rotor other;
    other.pivots = {2, 1};
    other.top = {2, 6, 7, 8};
    EXPECT_EQ(x2q::torsional_mode(atoms, masses, modes, other).mode, t.mode);
  }
}

TEST(TorsionalMode, Butadiene12MethylIsTheFirstMode) {
  GAUSSIAN_OR_SKIP();
  const auto log = x2qtest::gaussian_dir() / "butadiene12.log";
  const auto atoms = x2qtest::last_orientation(log);
  const auto modes = x2q::read_gaussian_modes(log.string());
  const auto rotors = x2q::find_rotors(atoms);
  ASSERT_EQ(rotors.size(), 1u);
  // Mode 1 (167.7 cm-1) moves the three methyl hydrogens across the C1-C2 axis
  // and little else.
  const auto t = x2q::torsional_mode(atoms, modes, rotors[0]);
  EXPECT_EQ(t.mode, 1);
  EXPECT_EQ(t.freq, 167.6936);
  EXPECT_GT(t.overlap, 0.9);
  EXPECT_LT(t.next_overlap, 0.4);
  EXPECT_FALSE(t.weak);
  // The modes span the internal motions: the squared overlaps add up to one,
  // to the two decimals the displacements are printed with.
  double sum = 0;
  for (double o : x2q::torsion_overlaps(atoms, modes, rotors[0])) sum += o * o;
  EXPECT_NEAR(sum, 1.0, 0.03);
  // Alone among the rotors, the same answer, not shared.
  const auto all = x2q::torsional_modes(atoms, modes, rotors);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].mode, 1);
  EXPECT_EQ(all[0].overlap, t.overlap);
  EXPECT_FALSE(all[0].shared);
}

TEST(TorsionalMode, DivinylbenzeneVinylsShareTheirModes) {
  GAUSSIAN_OR_SKIP();
  // The two vinyl groups are equivalent by the molecule's inversion centre: their
  // torsions mix into an in-phase and an out-of-phase pair, so neither rotor
  // owns one mode, and both see the same pair with the same overlaps.
  const auto log = x2qtest::gaussian_dir() / "dvb.log";
  const auto atoms = x2qtest::last_orientation(log);
  const auto modes = x2q::read_gaussian_modes(log.string());
  const auto rotors = x2q::find_rotors(atoms);
  ASSERT_EQ(rotors.size(), 2u);
  const auto a = x2q::torsional_mode(atoms, modes, rotors[0]);
  const auto b = x2q::torsional_mode(atoms, modes, rotors[1]);
  EXPECT_TRUE(a.weak);
  EXPECT_TRUE(b.weak);
  EXPECT_EQ(std::min(a.mode, a.next_mode), std::min(b.mode, b.next_mode));
  EXPECT_EQ(std::max(a.mode, a.next_mode), std::max(b.mode, b.next_mode));
  EXPECT_NEAR(a.overlap, b.overlap, 0.01);
  EXPECT_NEAR(a.next_overlap, b.next_overlap, 0.01);
  EXPECT_GT(a.overlap * a.overlap + a.next_overlap * a.next_overlap, 0.8);
  // Taken together, each rotor gets one of the pair, both marked shared.
  const auto both = x2q::torsional_modes(atoms, modes, rotors);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(std::min(both[0].mode, both[1].mode), std::min(a.mode, a.next_mode));
  EXPECT_EQ(std::max(both[0].mode, both[1].mode), std::max(a.mode, a.next_mode));
  for (const auto& t : both) {
    EXPECT_TRUE(t.shared);
    EXPECT_TRUE(t.weak);
  }
}

TEST(TorsionalMode, TwoRotorsOnOneMotionKeepOneMode) {
  GAUSSIAN_OR_SKIP();
  // The CH3...H...NH2 saddle point: NH2 turning about N-H5 and CH3 about C-H5
  // are, with H5 near the line N...C, one motion (mode 2, 41 cm-1). The methyl
  // keeps it; the amino rotor is left with no mode of its own, and says so.
  const auto log = x2qtest::gaussian_dir() / "ts1.log";
  const auto atoms = x2qtest::last_orientation(log);
  const auto modes = x2q::read_gaussian_modes(log.string());
  const auto rotors = x2q::find_rotors(atoms);
  ASSERT_EQ(rotors.size(), 2u);
  ASSERT_EQ(rotors[1].sigma, 3);
  for (const auto& r : rotors) EXPECT_EQ(x2q::torsional_mode(atoms, modes, r).mode, 2);
  const auto both = x2q::torsional_modes(atoms, modes, rotors);
  EXPECT_EQ(both[1].mode, 2);
  EXPECT_GT(both[1].overlap, 0.95);
  EXPECT_NE(both[0].mode, 2);
  EXPECT_TRUE(both[0].shared);
  EXPECT_TRUE(both[0].weak);
  EXPECT_EQ(both[0].next_mode, 2);
  EXPECT_GT(both[0].next_overlap, 0.95);
}

TEST(TorsionalMode, RefusesModesOfAnotherGeometry) {
  const auto atoms = ethane().atoms();
  const std::vector<x2q::NormalMode> modes{{100.0, std::vector<double>(9, 0.1)}};
  EXPECT_THROW(x2q::torsional_mode(atoms, modes, ethane_rotor()), std::invalid_argument);
  // Modes without displacements, or only an imaginary one, give no assignment.
  EXPECT_EQ(x2q::torsional_mode(atoms, {{100.0, {}}}, ethane_rotor()).mode, 0);
  EXPECT_EQ(x2q::torsional_mode(atoms, {{-300.0, std::vector<double>(24, 0.1)}}, ethane_rotor()).mode, 0);
}

}  // namespace
