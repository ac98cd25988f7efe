// Reduced moments in the limits where they are known in closed form.
#include "analysis/rotors/reduced_moment.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "analysis/test_geometry.hpp"
#include "chem/isotope_mass.hpp"
#include "support/test_dirs.hpp"

namespace {

using x2qtest::ethane;
using x2qtest::ethane_rotor;
using x2qtest::ZMatrix;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// A methyl's moment about its own axis: three hydrogens 1.09 sin(110.9) off it.
const double kMethyl = 3 * x2q::isotope_mass(1) * std::pow(1.09 * std::sin(110.9 * kDeg), 2);

TEST(ReducedMoment, MethylOnAVeryHeavyFrameTurnsAlone) {
  const ZMatrix m = ethane();
  std::vector<double> masses;
  for (const auto& a : m.atoms()) masses.push_back(x2q::isotope_mass(a.atnum));
  for (int k : {1, 5, 6, 7}) masses[static_cast<std::size_t>(k)] = 1e12;  // the far carbon and its hydrogens
  const auto r = x2q::reduced_moment(m.atoms(), masses, ethane_rotor());
  EXPECT_NEAR(r.reduced, kMethyl, 1e-9 * kMethyl);
  EXPECT_NEAR(r.top, kMethyl, 1e-9);
  EXPECT_NEAR(r.top_about_bond, kMethyl, 1e-9);
}

TEST(ReducedMoment, TwoEqualTopsShareTheMotion) {
  // 1/I = 2/I_top: ethane's I(2,3) is half a methyl's moment.
  const auto r = x2q::reduced_moment(ethane().atoms(), ethane_rotor());
  EXPECT_NEAR(r.top, kMethyl, 1e-9);
  EXPECT_NEAR(r.frame, kMethyl, 1e-9);
  EXPECT_NEAR(r.reduced, kMethyl / 2, 1e-9);
  EXPECT_NEAR(r.top_about_bond, kMethyl, 1e-9);
}

TEST(ReducedMoment, TolueneMethylIsAboutThree) {
  // Toluene's methyl against the phenyl frame: 3.0 amu*angstrom^2, the figure
  // modellers quote; the phenyl's own moment about the axis is 88 against the
  // methyl's 3.13, so I(2,3) sits just below the methyl's.
  ZMatrix m;
  const double rr = 1.39, pi = 3.14159265358979323846;
  for (int k = 0; k < 6; ++k) m.xyz(6, rr * std::cos(k * pi / 3), rr * std::sin(k * pi / 3), 0);
  for (int k = 1; k < 6; ++k) m.xyz(1, (rr + 1.08) * std::cos(k * pi / 3), (rr + 1.08) * std::sin(k * pi / 3), 0);
  m.xyz(6, rr + 1.51, 0, 0);
  for (double phi : {90.0, -30.0, -150.0}) m.add(1, 11, 1.09, 0, 111.0, 1, phi);
  const auto rotors = x2q::find_rotors(m.atoms());
  ASSERT_EQ(rotors.size(), 1u);
  const auto r = x2q::reduced_moment(m.atoms(), rotors[0]);
  const double methyl = 3 * x2q::isotope_mass(1) * std::pow(1.09 * std::sin(111.0 * kDeg), 2);
  const double ring = 4 * (12.0 * std::pow(rr * std::sin(pi / 3), 2) +
                           x2q::isotope_mass(1) * std::pow((rr + 1.08) * std::sin(pi / 3), 2));
  EXPECT_NEAR(r.top_about_bond, methyl, 1e-9);
  EXPECT_NEAR(r.frame, ring, 1e-9);
  EXPECT_NEAR(r.reduced, methyl * ring / (methyl + ring), 1e-9);
  EXPECT_NEAR(r.reduced, 3.0, 0.05);
}

TEST(ReducedMoment, Butadiene12Methyl) {
  GAUSSIAN_OR_SKIP();
  const auto atoms = x2qtest::last_orientation(x2qtest::gaussian_dir() / "butadiene12.log");
  const auto rotors = x2q::find_rotors(atoms);
  ASSERT_EQ(rotors.size(), 1u);
  const auto r = x2q::reduced_moment(atoms, rotors[0]);
  // A methyl of C-H 1.088-1.092 at 110-111 degrees: 3.1-3.2 about its axis;
  // the C3H3 frame turning back takes a few per cent off.
  EXPECT_GT(r.top_about_bond, 3.05);
  EXPECT_LT(r.top_about_bond, 3.25);
  EXPECT_LT(r.reduced, r.top);
  EXPECT_GT(r.reduced, 0.85 * r.top);
}

TEST(ReducedMoment, RefusesARotorOutsideTheGeometry) {
  const auto atoms = ethane().atoms();
  x2q::Rotor r = ethane_rotor();
  r.top = {1, 3, 4, 9};
  EXPECT_THROW(x2q::reduced_moment(atoms, r), std::invalid_argument);
  r.top = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_THROW(x2q::reduced_moment(atoms, r), std::invalid_argument);
  r = ethane_rotor();
  r.pivots = {1, 1};
  EXPECT_THROW(x2q::reduced_moment(atoms, r), std::invalid_argument);
  EXPECT_THROW(x2q::reduced_moment(atoms, std::vector<double>(3, 1.0), ethane_rotor()), std::invalid_argument);
}

}  // namespace
