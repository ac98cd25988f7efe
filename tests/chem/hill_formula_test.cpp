// Stoichiometry in Gaussian's Hill order.
#include "chem/hill_formula.hpp"

#include <gtest/gtest.h>

namespace {

std::vector<x2q::Atom> atoms(std::initializer_list<int> z) {
  std::vector<x2q::Atom> a;
  for (int n : z) a.push_back({n, 0, 0, 0});
  return a;
}

TEST(HillFormula, GaussianOrder) {
  const std::pair<std::vector<x2q::Atom>, const char*> cases[] = {
      {atoms({6, 6, 1, 1, 1, 1}), "C2H4"},
      {atoms({1, 6, 1, 1, 1}), "CH4"},  // carbon first whatever the atom order
      {atoms({8, 1, 1}), "H2O"},
      {atoms({7, 1, 1}), "H2N"},                  // as the Gaussian logs print NH2
      {atoms({7, 1, 1, 1, 6, 1, 1, 1}), "CH6N"},  // as they print methylamine
      {atoms({17, 1}), "ClH"},                    // no carbon: all alphabetical
      {atoms({6, 1, 35, 17, 9}), "CHBrClF"},
      {atoms({8, 8}), "O2"},
      {atoms({1}), "H"},
      {{}, ""},
  };
  for (const auto& [a, want] : cases) EXPECT_EQ(x2q::hill_formula(a), want);
}

}  // namespace
