// Bonds from covalent radii: the tolerance on both sides, and the bond lists
// of real molecules against their known structures.
#include "analysis/bonds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "analysis/test_geometry.hpp"
#include "support/test_dirs.hpp"

namespace {

using Pairs = std::set<std::pair<int, int>>;  // 1-based, smaller first

Pairs bond_list(const std::vector<std::vector<int>>& adj) {
  Pairs p;
  for (std::size_t i = 0; i < adj.size(); ++i)
    for (int j : adj[i])
      if (static_cast<int>(i) < j) p.insert({static_cast<int>(i) + 1, j + 1});
  return p;
}

TEST(Bonds, ToleranceIsSumOfRadiiPlusFortyFiveHundredthsOfAnAngstrom) {
  // Cordero's radii: H 0.31, C 0.76, O 0.66, Cl 1.02, Fe 1.32 (low spin).
  struct Case {
    int za, zb;
    double limit;  // r1 + r2 + 0.45
  };
  const Case cases[] = {{1, 1, 1.07}, {6, 1, 1.52}, {6, 6, 1.97}, {8, 1, 1.42}, {17, 6, 2.23}, {26, 6, 2.53}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.za << "-" << c.zb);
    EXPECT_TRUE(x2q::bonded(c.za, c.zb, c.limit - 0.005));
    EXPECT_FALSE(x2q::bonded(c.za, c.zb, c.limit + 0.005));
    EXPECT_EQ(x2q::bonded(c.za, c.zb, 1.0), x2q::bonded(c.zb, c.za, 1.0));
    // The same pair placed in a geometry, just inside and just outside.
    for (double d : {c.limit - 0.005, c.limit + 0.005}) {
      const std::vector<x2q::Atom> two{{c.za, 0, 0, 0}, {c.zb, 0.3 * d, 0.4 * d, std::sqrt(0.75) * d}};
      const auto adj = x2q::bond_adjacency(two);
      EXPECT_EQ(adj[0].size(), d < c.limit ? 1u : 0u) << d;
    }
  }
}

TEST(Bonds, ElementsWithoutARadiusAreRefused) {
  EXPECT_TRUE(x2q::covalent_radius(96));
  EXPECT_FALSE(x2q::covalent_radius(97));
  EXPECT_FALSE(x2q::covalent_radius(0));
  EXPECT_THROW(x2q::bonded(97, 1, 1.0), std::out_of_range);
  EXPECT_THROW(x2q::bond_adjacency({{6, 0, 0, 0}, {98, 0, 0, 3}}), std::out_of_range);
  EXPECT_TRUE(x2q::bond_adjacency({}).empty());
}

TEST(Bonds, RealLogsGiveTheirChemicalStructure) {
  GAUSSIAN_OR_SKIP();
  // CH3-CH=C=CH2 as the log numbers it: C1 methyl (H5-H7), C2 (H8), C3, C4 (H9, H10).
  EXPECT_EQ(bond_list(x2q::bond_adjacency(x2qtest::last_orientation(x2qtest::gaussian_dir() / "butadiene12.log"))),
            (Pairs{{1, 2}, {2, 3}, {3, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 8}, {4, 9}, {4, 10}}));
  // Bond counts of the stable molecules: every hydrogen on one heavy atom.
  struct Count {
    const char* log;
    std::size_t bonds;
  };
  const Count counts[] = {{"ch4.log", 4},  {"nh3.log", 3}, {"nh2.log", 2}, {"ch3.log", 3},
                          {"c2h4.log", 5}, {"o2.log", 1},  {"h.log", 0},   {"dvb.log", 20}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.log);
    const auto atoms = x2qtest::last_orientation(x2qtest::gaussian_dir() / c.log);
    ASSERT_FALSE(atoms.empty());
    const auto adj = x2q::bond_adjacency(atoms);
    EXPECT_EQ(bond_list(adj).size(), c.bonds);
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      if (atoms[i].atnum == 1 && atoms.size() > 1) {
        EXPECT_EQ(adj[i].size(), 1u) << "H" << i + 1;
      }
    }
  }
}

}  // namespace
