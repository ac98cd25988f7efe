// The network's pieces on small made-up cases: bond graphs, stated channels,
// matching by formula only, and the fragments of a TS geometry.
#include <gtest/gtest.h>

#include <stdexcept>

#include "analysis/network/network.hpp"

namespace {

using Graph = std::vector<std::vector<int>>;

std::vector<x2q::Atom> elements(const std::vector<int>& z) {
  std::vector<x2q::Atom> a;
  for (int n : z) a.push_back({n, 0, 0, 0});
  return a;
}

TEST(BondGraph, ColourRefinementTellsIsomersApart) {
  // Ethanol C-C-O against dimethyl ether C-O-C (hydrogens left out: same counts).
  const auto cco = elements({6, 6, 8}), coc = elements({6, 8, 6}), occ = elements({8, 6, 6});
  const Graph chain{{1}, {0, 2}, {1}};
  EXPECT_FALSE(x2q::same_bond_graph(cco, chain, coc, chain));
  // The same molecule numbered otherwise.
  EXPECT_TRUE(x2q::same_bond_graph(cco, chain, occ, Graph{{1}, {0, 2}, {1}}));
  // Colour refinement's known blind spot: a six-ring and two three-rings have
  // the same degrees everywhere, so they pass as alike (formula and bond counts
  // agree too); the matcher lives with it, and a different size never passes.
  const auto c6 = elements({6, 6, 6, 6, 6, 6});
  const Graph ring6{{1, 5}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 0}};
  const Graph two3{{1, 2}, {0, 2}, {0, 1}, {4, 5}, {3, 5}, {3, 4}};
  EXPECT_TRUE(x2q::same_bond_graph(c6, ring6, c6, two3));
  EXPECT_FALSE(x2q::same_bond_graph(c6, ring6, elements({6, 6, 6, 6, 6}), Graph(5)));
}

TEST(StatedChannel, ParsesAndRefuses) {
  const x2q::StatedChannel c = x2q::parse_stated_channel(" ts1 = ch4 + h : ch3+h2");
  EXPECT_EQ(c.ts, "ts1");
  EXPECT_EQ(c.sides[0], (std::vector<std::string>{"ch4", "h"}));
  EXPECT_EQ(c.sides[1], (std::vector<std::string>{"ch3", "h2"}));
  for (const char* bad : {"ts1", "ts1=ch4", "=a:b", "ts1=a+:b", "ts1=a:b:c"})
    EXPECT_THROW(x2q::parse_stated_channel(bad), std::invalid_argument) << bad;
}

// H3C...H...H, the TS of CH4 + H = CH3 + H2, and its sides' species.
struct Batch {
  x2q::Species ch4, ch3, h2, h, ts;
  Batch() {
    ch3.atoms = {{6, 0, 0, 0}, {1, 1.08, 0, 0}, {1, -0.54, 0.935, 0}, {1, -0.54, -0.935, 0}};
    ch4.atoms = ch3.atoms;
    for (auto& a : ch4.atoms) a.z -= 0.36;
    ch4.atoms.push_back({1, 0, 0, 0.73});
    h2.atoms = {{1, 0, 0, 0}, {1, 0, 0, 0.74}};
    h.atoms = {{1, 0, 0, 0}};
    ts.atoms = ch3.atoms;
    for (auto& a : ts.atoms) a.z -= 0.25;
    ts.atoms.push_back({1, 0, 0, 1.15});  // C-H 1.40 A: breaking
    ts.atoms.push_back({1, 0, 0, 2.05});  // H-H 0.90 A: forming
    ts.imag = {1500};
    ch4.ezpe = -40.4;
    ch3.ezpe = -39.7;
    h2.ezpe = -1.17;
    h.ezpe = -0.5;
    ts.ezpe = -40.88;
  }
  std::vector<x2q::NetworkMember> members(const x2q::Species& methane) const {
    return {{"ch4", "WELL", &methane, methane.ezpe, "E+ZPE"},
            {"ts", "TS", &ts, ts.ezpe, "E+ZPE"},
            {"ch3", "PROD", &ch3, ch3.ezpe, "E+ZPE"},
            {"h2", "PROD", &h2, h2.ezpe, "E+ZPE"},
            {"h", "PROD", &h, h.ezpe, "E+ZPE"}};
  }
};

TEST(Network, MadeUpAbstractionAndAMatchByFormulaOnly) {
  const Batch b;
  const x2q::Network net = x2q::build_network(b.members(b.ch4), {}, {300.0});
  ASSERT_EQ(net.ts.size(), 1u);
  const x2q::TsLink& t = net.ts[0];
  EXPECT_EQ(t.sides[0].members, (std::vector<int>{0, 4}));  // ch4 + h
  EXPECT_EQ(t.sides[1].members, (std::vector<int>{2, 3}));  // ch3 + h2
  EXPECT_EQ(t.sides[0].kind, x2q::MatchKind::Graph);
  EXPECT_NEAR(*t.forward, -40.88 - (-40.4 - 0.5), 1e-12);
  EXPECT_NEAR(*t.reverse, -40.88 - (-39.7 - 1.17), 1e-12);
  EXPECT_TRUE(net.warnings.empty());

  // A CH4 whose atoms lie apart has the formula but not the bonds: a match by
  // formula only, named, and a warning.
  x2q::Species apart = b.ch4;
  for (std::size_t k = 0; k < apart.atoms.size(); ++k) apart.atoms[k].x += 3.0 * static_cast<double>(k);
  const x2q::Network loose = x2q::build_network(b.members(apart), {}, {300.0});
  ASSERT_EQ(loose.ts.size(), 1u);
  const x2q::SideMatch& s = loose.ts[0].sides[0];
  EXPECT_EQ(s.kind, x2q::MatchKind::Formula);
  ASSERT_EQ(s.candidates[0], (std::vector<int>{0}));
  ASSERT_FALSE(loose.warnings.empty());
  EXPECT_EQ(loose.warnings[0].code, "channel-formula-only");
}

TEST(Network, FragmentsOfATsThatFallsApartUnderThePlainBondTest) {
  // H at 2.0 A from one carbon of ethylene: one partial bond, found as the closest contact.
  const std::vector<x2q::Atom> ts = {{6, 0, 0, 0},       {6, 1.34, 0, 0},     {1, -0.55, 0.93, 0}, {1, -0.55, -0.93, 0},
                                     {1, 1.89, 0.93, 0}, {1, 1.89, -0.93, 0}, {1, 1.34, 0, 2.0}};
  const auto pairs = x2q::candidate_sides(ts);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].sides[0].size(), 1u);  // C2H5
  ASSERT_EQ(pairs[0].sides[1].size(), 2u);  // C2H4 + H
  EXPECT_EQ(pairs[0].sides[1][1].atoms.size() + pairs[0].sides[1][0].atoms.size(), 7u);
}

}  // namespace
