// Rotors found from hand-built geometries whose chemistry is known, and from
// the real logs.
#include "analysis/rotors/find_rotors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "analysis/symmetry/symmetry.hpp"
#include "analysis/test_geometry.hpp"
#include "support/test_dirs.hpp"

namespace {

using x2qtest::ZMatrix;

// Benzene in the xy plane with ring carbons 0-5 and hydrogens on carbons 1-5;
// the substituent atom (element z, bond d) on carbon 0 is the next atom, 11.
ZMatrix phenyl_with(int z, double d) {
  ZMatrix m;
  const double r = 1.39, pi = 3.14159265358979323846;
  for (int k = 0; k < 6; ++k) m.xyz(6, r * std::cos(k * pi / 3), r * std::sin(k * pi / 3), 0);
  for (int k = 1; k < 6; ++k) m.xyz(1, (r + 1.08) * std::cos(k * pi / 3), (r + 1.08) * std::sin(k * pi / 3), 0);
  m.xyz(z, r + d, 0, 0);
  return m;
}

using x2qtest::ethane;

struct Expect {
  std::array<int, 2> pivots;
  std::vector<int> top;
  int sigma, frame_sigma;
  bool partial_double;
};

struct Case {
  const char* name;
  ZMatrix geometry;
  std::vector<Expect> rotors;
};

std::vector<Case> cases() {
  std::vector<Case> c;
  c.push_back({"ethane", ethane(), {{{1, 2}, {1, 3, 4, 5}, 3, 3, false}}});
  {
    ZMatrix m;  // CH3-OH: the methyl (15.0 amu) is lighter than the hydroxyl (17.0)
    m.first(6).second(8, 0, 1.43).third(1, 1, 0.96, 0, 108.5);
    for (double phi : {180.0, 60.0, -60.0}) m.add(1, 0, 1.09, 1, 109.5, 2, phi);
    c.push_back({"methanol", m, {{{1, 2}, {1, 4, 5, 6}, 3, 1, false}}});
  }
  {
    ZMatrix m;  // CH3-NO2, planar nitro group
    m.first(6).second(7, 0, 1.49).third(8, 1, 1.22, 0, 117.0).add(8, 1, 1.22, 0, 117.0, 2, 180);
    for (double phi : {90.0, -30.0, -150.0}) m.add(1, 0, 1.09, 1, 108.0, 2, phi);
    c.push_back({"nitromethane", m, {{{1, 2}, {1, 5, 6, 7}, 3, 2, false}}});
  }
  {
    ZMatrix m = phenyl_with(6, 1.51);  // toluene
    for (double phi : {90.0, -30.0, -150.0}) m.add(1, 11, 1.09, 0, 111.0, 1, phi);
    c.push_back({"toluene", m, {{{12, 1}, {12, 13, 14, 15}, 3, 2, false}}});
  }
  {
    ZMatrix m = phenyl_with(8, 1.36);  // phenol: O-H lighter than phenyl; C-O shortened by conjugation
    m.add(1, 11, 0.96, 0, 109.0, 1, 0.0);
    c.push_back({"phenol", m, {{{12, 1}, {12, 13}, 1, 2, true}}});
  }
  {
    ZMatrix m = phenyl_with(7, 1.40);  // aniline with a planar amino group
    m.add(1, 11, 1.01, 0, 120.0, 1, 0.0).add(1, 11, 1.01, 0, 120.0, 1, 180.0);
    c.push_back({"aniline, planar NH2", m, {{{12, 1}, {12, 13, 14}, 2, 2, true}}});
  }
  {
    ZMatrix m = phenyl_with(6, 1.50);  // benzotrifluoride: CF3 (69.0 amu) lighter than C6H5 (77.0)
    for (double phi : {90.0, -30.0, -150.0}) m.add(9, 11, 1.34, 0, 112.0, 1, phi);
    c.push_back({"benzotrifluoride", m, {{{12, 1}, {12, 13, 14, 15}, 3, 2, false}}});
  }
  {
    ZMatrix m = phenyl_with(6, 1.53);  // tert-butylbenzene: the C(CH3)3 top and its three methyls
    for (double phi : {90.0, -30.0, -150.0}) m.add(6, 11, 1.53, 0, 110.0, 1, phi);
    for (int k = 12; k < 15; ++k)
      for (double phi : {180.0, 60.0, -60.0}) m.add(1, k, 1.09, 11, 111.0, 0, phi);
    c.push_back({"tert-butylbenzene",
                 m,
                 {{{12, 1}, {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, 3, 2, false},
                  {{13, 12}, {13, 16, 17, 18}, 3, 1, false},
                  {{14, 12}, {14, 19, 20, 21}, 3, 1, false},
                  {{15, 12}, {15, 22, 23, 24}, 3, 1, false}}});
  }
  {
    ZMatrix m;  // ethyl radical: the planar CH2 (14.0 amu) is the top
    m.first(6).second(6, 0, 1.49).third(1, 1, 1.08, 0, 121.0).add(1, 1, 1.08, 0, 121.0, 2, 180);
    for (double phi : {90.0, -30.0, -150.0}) m.add(1, 0, 1.09, 1, 111.0, 2, phi);
    c.push_back({"ethyl radical", m, {{{2, 1}, {2, 3, 4}, 2, 3, false}}});
  }
  {
    ZMatrix m;  // formamide: the C-N bond is reported, flagged, with the planar NH2 as top
    m.first(6).second(7, 0, 1.36).third(8, 0, 1.22, 1, 124.5).add(1, 0, 1.10, 1, 112.0, 2, 180);
    m.add(1, 1, 1.01, 0, 120.0, 2, 0).add(1, 1, 1.01, 0, 120.0, 2, 180);
    c.push_back({"formamide", m, {{{2, 1}, {2, 5, 6}, 2, 1, true}}});
  }
  {
    ZMatrix m;  // s-trans-1,3-butadiene: the conjugated central bond, flagged
    m.first(6).second(6, 0, 1.46).third(6, 0, 1.34, 1, 124.0).add(6, 1, 1.34, 0, 124.0, 2, 180);
    m.add(1, 0, 1.09, 1, 116.0, 2, 180).add(1, 1, 1.09, 0, 116.0, 3, 180);
    m.add(1, 2, 1.08, 0, 121.0, 1, 0).add(1, 2, 1.08, 0, 121.0, 1, 180);
    m.add(1, 3, 1.08, 1, 121.0, 0, 0).add(1, 3, 1.08, 1, 121.0, 0, 180);
    c.push_back({"1,3-butadiene", m, {{{1, 2}, {1, 3, 5, 7, 8}, 1, 1, true}}});
  }
  {
    ZMatrix m;  // ethylene: a double bond
    m.first(6).second(6, 0, 1.33).third(1, 0, 1.08, 1, 121.5).add(1, 0, 1.08, 1, 121.5, 2, 180);
    m.add(1, 1, 1.08, 0, 121.5, 2, 0).add(1, 1, 1.08, 0, 121.5, 2, 180);
    c.push_back({"ethylene", m, {}});
  }
  c.push_back({"benzene", phenyl_with(1, 1.08), {}});
  {
    ZMatrix m;  // acetylene
    m.xyz(1, 0, 0, -1.66).xyz(6, 0, 0, -0.60).xyz(6, 0, 0, 0.60).xyz(1, 0, 0, 1.66);
    c.push_back({"acetylene", m, {}});
  }
  {
    ZMatrix m;  // 2-butyne: the methyls turn about a linear chain
    m.xyz(6, 0, 0, -0.60).xyz(6, 0, 0, 0.60).xyz(6, 0, 0, -2.07).xyz(6, 0, 0, 2.07);
    for (int k = 0; k < 3; ++k) {
      const double a = k * 2.0944;  // H-C-C 110.5 degrees: 0.38 angstrom out along the axis, 1.02 off it
      m.xyz(1, 1.02 * std::cos(a), 1.02 * std::sin(a), -2.45).xyz(1, -1.02 * std::cos(a), 1.02 * std::sin(a), 2.45);
    }
    c.push_back({"2-butyne", m, {}});
  }
  {
    ZMatrix m;  // methane
    m.first(6).second(1, 0, 1.09).third(1, 0, 1.09, 1, 109.47);
    m.add(1, 0, 1.09, 1, 109.47, 2, 120).add(1, 0, 1.09, 1, 109.47, 2, -120);
    c.push_back({"methane", m, {}});
  }
  {
    ZMatrix m;  // cyclopropane: ring bonds only
    const double r = 1.51 / std::sqrt(3.0);
    for (int k = 0; k < 3; ++k) m.xyz(6, r * std::cos(k * 2.0944), r * std::sin(k * 2.0944), 0);
    for (int k = 0; k < 3; ++k)
      for (double s : {1.0, -1.0})
        m.xyz(1, (r + 0.55) * std::cos(k * 2.0944), (r + 0.55) * std::sin(k * 2.0944), 0.91 * s);
    c.push_back({"cyclopropane", m, {}});
  }
  return c;
}

TEST(Rotors, ZMatrixBuilderPlacesWhatItIsGiven) {
  // Ethane as built: C-H 1.09, H-C-C 110.9 degrees, H3-C1-C2-H6 dihedral 180.
  const ZMatrix m = ethane();
  const Eigen::Vector3d c1 = m.at(0), c2 = m.at(1), h3 = m.at(2), h6 = m.at(5);
  EXPECT_NEAR((c2 - c1).norm(), 1.53, 1e-12);
  EXPECT_NEAR((h3 - c1).norm(), 1.09, 1e-12);
  EXPECT_NEAR(std::acos((h3 - c1).normalized().dot((c2 - c1).normalized())) * 180 / 3.14159265358979, 110.9, 1e-9);
  const Eigen::Vector3d b1 = c1 - h3, b2 = c2 - c1, b3 = h6 - c2;
  const double dihedral = std::atan2(b2.norm() * b1.dot(b2.cross(b3)), b1.cross(b2).dot(b2.cross(b3)));
  EXPECT_NEAR(std::fabs(dihedral) * 180 / 3.14159265358979, 180.0, 1e-9);
  for (int k = 2; k < 8; ++k) EXPECT_NEAR((m.at(k) - m.at(k < 5 ? 0 : 1)).norm(), 1.09, 1e-12) << k;
}

TEST(Rotors, SymmetryNumberToleranceBothSides) {
  // Ethane's near methyl (atoms 1, 3, 4, 5 0-based 0, 2, 3, 4) about the C-C
  // axis, with hydrogen 3 moved along the axis: within 0.1 angstrom the
  // methyl still counts three rotations, beyond it one.
  struct Case {
    double shift;
    int sigma;
  };
  for (const auto& c : {Case{0.0, 3}, Case{0.05, 3}, Case{0.095, 3}, Case{0.105, 1}, Case{0.3, 1}}) {
    ZMatrix m = ethane();
    auto atoms = m.atoms();
    atoms[2].z += c.shift;  // the C-C bond lies along z
    EXPECT_EQ(x2q::axial_symmetry_number(atoms, {0, 2, 3, 4}, 0, 1), c.sigma) << c.shift;
  }
  // An amino group bent out of the ring plane has no twofold axis.
  ZMatrix m = phenyl_with(7, 1.40);
  m.add(1, 11, 1.01, 0, 115.0, 1, 30.0).add(1, 11, 1.01, 0, 115.0, 1, 150.0);
  const auto rotors = x2q::find_rotors(m.atoms());
  ASSERT_EQ(rotors.size(), 1u);
  EXPECT_EQ(rotors[0].sigma, 1);
  EXPECT_EQ(rotors[0].frame_sigma, 2);
}

TEST(Rotors, HandBuiltMolecules) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto rotors = x2q::find_rotors(c.geometry.atoms());
    ASSERT_EQ(rotors.size(), c.rotors.size());
    for (std::size_t k = 0; k < rotors.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(rotors[k].pivots, c.rotors[k].pivots);
      EXPECT_EQ(rotors[k].top, c.rotors[k].top);
      EXPECT_EQ(rotors[k].sigma, c.rotors[k].sigma);
      EXPECT_EQ(rotors[k].frame_sigma, c.rotors[k].frame_sigma);
      EXPECT_EQ(rotors[k].partial_double, c.rotors[k].partial_double);
    }
  }
}

}  // namespace

namespace {

TEST(Rotors, Butadiene12HasOneMethylRotor) {
  GAUSSIAN_OR_SKIP();
  const auto rotors = x2q::find_rotors(x2qtest::last_orientation(x2qtest::gaussian_dir() / "butadiene12.log"));
  ASSERT_EQ(rotors.size(), 1u);
  EXPECT_EQ(rotors[0].pivots, (std::array<int, 2>{1, 2}));
  EXPECT_EQ(rotors[0].top, (std::vector<int>{1, 5, 6, 7}));
  EXPECT_EQ(rotors[0].sigma, 3);
  EXPECT_EQ(rotors[0].frame_sigma, 1);
  EXPECT_FALSE(rotors[0].partial_double);
  EXPECT_NEAR(rotors[0].bond_length, 1.504205, 5e-6);  // the log's distance matrix
}

TEST(Rotors, EverySharedFrequencyLog) {
  GAUSSIAN_OR_SKIP();
  // No rotor in the atoms, diatomics and small rigid molecules; divinylbenzene's
  // two vinyl groups on the ring, conjugated; the CH3...H...NH2 saddle point's
  // two tops turning about their bonds to the migrating hydrogen (atom 5).
  struct Found {
    std::array<int, 2> pivots;
    std::vector<int> top;
    int sigma;
    bool partial_double, partial_bond;
  };
  const std::map<std::string, std::vector<Found>> expected{
      {"butadiene12.log", {{{1, 2}, {1, 5, 6, 7}, 3, false, false}}},
      {"dvb.log", {{{14, 1}, {14, 15, 16, 17, 18}, 1, true, false}, {{9, 4}, {9, 10, 11, 12, 13}, 1, true, false}}},
      {"ts1.log", {{{1, 5}, {1, 2, 3}, 1, false, true}, {{4, 5}, {4, 6, 7, 8}, 3, false, true}}},
      // ../realworld: the methyl of the C3H7 saddle point; ethyl's CH2 about
      // the C-C bond, planar in the CBS-QB3 log (two-fold), bent 6.8 degrees out
      // of its plane at the scan's last geometry (one-fold); toluenethiolate's
      // methyl. The planar cyclohexane ring has no rotor.
      {"c3h7_ts4.log", {{{1, 2}, {1, 4, 5, 6}, 3, false, false}}},
      {"ethyl_cbsqb3.log", {{{1, 2}, {1, 3, 4}, 2, false, false}}},
      {"ethyl_scan_72.log", {{{1, 2}, {1, 3, 4}, 1, false, false}}},
      {"tols_anion.log", {{{12, 5}, {12, 13, 14, 15}, 3, false, false}}},
  };
  const auto logs = x2qtest::frequency_logs();
  EXPECT_GE(logs.size(), 11u);
  for (const auto& log : logs) {
    SCOPED_TRACE(log.filename().string());
    const auto rotors = x2q::find_rotors(x2qtest::last_orientation(log));
    const auto it = expected.find(log.filename().string());
    const std::vector<Found> want = it == expected.end() ? std::vector<Found>{} : it->second;
    ASSERT_EQ(rotors.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(rotors[k].pivots, want[k].pivots);
      EXPECT_EQ(rotors[k].top, want[k].top);
      EXPECT_EQ(rotors[k].sigma, want[k].sigma);
      EXPECT_EQ(rotors[k].partial_double, want[k].partial_double);
      EXPECT_EQ(rotors[k].partial_bond, want[k].partial_bond);
    }
  }
}

}  // namespace

namespace {

// Equivalent minima of a rotor counted by brute force: the twists of the top
// about the bond, in a 1-degree grid over a full turn, that give back the same
// geometry up to a rigid motion (every element pair's sorted distances equal
// within the rotor code's tolerance: a real methyl is threefold only so far),
// each run of neighbouring twists counted once.
int twists_giving_the_same_geometry(const std::vector<x2q::Atom>& atoms, const x2q::Rotor& r) {
  const auto fingerprint = [](const std::vector<x2q::Atom>& g) {
    std::map<std::pair<int, int>, std::vector<double>> d;
    for (std::size_t i = 0; i < g.size(); ++i)
      for (std::size_t j = i + 1; j < g.size(); ++j)
        d[std::minmax(g[i].atnum, g[j].atnum)].push_back(std::hypot(g[i].x - g[j].x, g[i].y - g[j].y, g[i].z - g[j].z));
    for (auto& [pair, list] : d) std::sort(list.begin(), list.end());
    return d;
  };
  const auto same = [](const auto& a, const auto& b) {
    for (const auto& [pair, list] : a)
      for (std::size_t k = 0; k < list.size(); ++k)
        if (std::fabs(list[k] - b.at(pair)[k]) > x2q::kRotorSymmetryTolerance) return false;
    return true;
  };
  const auto reference = fingerprint(atoms);
  const x2q::Atom& p = atoms[static_cast<std::size_t>(r.pivots[0] - 1)];
  const x2q::Atom& q = atoms[static_cast<std::size_t>(r.pivots[1] - 1)];
  double u[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
  const double n = std::hypot(u[0], u[1], u[2]);
  for (double& c : u) c /= n;
  std::vector<bool> same_at(360);
  for (int deg = 0; deg < 360; ++deg) {
    const double t = deg * 3.14159265358979323846 / 180.0, c = std::cos(t), s = std::sin(t);
    std::vector<x2q::Atom> g = atoms;
    for (int k : r.top) {
      x2q::Atom& a = g[static_cast<std::size_t>(k - 1)];
      const double v[3] = {a.x - p.x, a.y - p.y, a.z - p.z};
      const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
      const double cr[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      // Rodrigues' rotation of v about u by t.
      a.x = p.x + v[0] * c + cr[0] * s + u[0] * dot * (1 - c);
      a.y = p.y + v[1] * c + cr[1] * s + u[1] * dot * (1 - c);
      a.z = p.z + v[2] * c + cr[2] * s + u[2] * dot * (1 - c);
    }
    same_at[static_cast<std::size_t>(deg)] = same(reference, fingerprint(g));
  }
  int runs = 0;
  for (std::size_t deg = 0; deg < 360; ++deg) runs += same_at[deg] && !same_at[(deg + 359) % 360];
  return runs;
}

// The rotor's symmetry number counts both ends: CH2 against CH3 and a methyl
// against a phenyl are sixfold, two methyls threefold. Checked against the
// brute count of equivalent twists, and, with the external symmetry number,
// against the proper symmetry count of the molecule with the rotor free (ethane
// 6 x 3 = 18 of its G36; ethyl and toluene 1 x 6).
TEST(Rotors, SymmetryNumberCountsTopAndFrame) {
  ZMatrix toluene = phenyl_with(6, 1.51);
  for (double phi : {90.0, -30.0, -150.0}) toluene.add(1, 11, 1.09, 0, 111.0, 1, phi);
  ZMatrix nitromethane;
  nitromethane.first(6).second(7, 0, 1.49).third(8, 1, 1.22, 0, 117.0).add(8, 1, 1.22, 0, 117.0, 2, 180);
  for (double phi : {90.0, -30.0, -150.0}) nitromethane.add(1, 0, 1.09, 1, 108.0, 2, phi);
  struct Case {
    const char* name;
    std::vector<x2q::Atom> atoms;
    int symmetry_number, free_rotor_count;  // the rotor's; external x rotor's (0: not checked)
  };
  std::vector<Case> cases = {{"ethane", ethane().atoms(), 3, 18},
                             {"toluene", toluene.atoms(), 6, 6},
                             {"nitromethane", nitromethane.atoms(), 6, 6}};
  const auto realworld = x2qtest::realworld_dir();
  if (!realworld.empty()) cases.push_back({"ethyl", x2qtest::last_orientation(realworld / "ethyl_cbsqb3.log"), 6, 6});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rotors = x2q::find_rotors(c.atoms);
    ASSERT_EQ(rotors.size(), 1u);
    EXPECT_EQ(rotors[0].symmetry_number, c.symmetry_number);
    EXPECT_EQ(rotors[0].symmetry_number, twists_giving_the_same_geometry(c.atoms, rotors[0]));
    if (c.free_rotor_count) {
      EXPECT_EQ(x2q::find_symmetry(c.atoms).sigma * rotors[0].symmetry_number, c.free_rotor_count);
    }
  }
}

}  // namespace
