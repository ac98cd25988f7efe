// The electronic levels: lookup as Gaussian writes the stoichiometry, the
// atoms' standard entropies (CODATA key values, translation by Sackur-Tetrode
// plus our electronic contribution), hand-computed values and the limits of T.
#include "analysis/thermochemistry/electronic_levels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kR = 8.314462618;

TEST(ElectronicLevels, LookupByGaussianStoichiometryAndMultiplicity) {
  struct Case {
    const char* stoich;
    int mult;
    bool found;
    int levels;
  };
  const Case table[] = {
      {"O", 3, true, 3},   {"S", 3, true, 3},    {"C", 3, true, 3},    {"Si", 3, true, 3}, {"F", 2, true, 2},
      {"Cl", 2, true, 2},  {"Br", 2, true, 2},   {"I", 2, true, 2},    {"HO", 2, true, 2}, {"HS", 2, true, 2},
      {"NO", 2, true, 2},  {"ClO", 2, true, 2},  {" HO ", 2, true, 2}, {"O", 1, false, 0},  // singlet O is another term
      {"OH", 2, false, 0},  // not how Gaussian writes it
      {"HO", 4, false, 0}, {"CH3", 2, false, 0}, {"", 1, false, 0},    {"o", 3, false, 0},
  };
  for (const auto& c : table) {
    const auto* t = x2q::find_electronic_term(c.stoich, c.mult);
    EXPECT_EQ(t != nullptr, c.found) << "'" << c.stoich << "' " << c.mult;
    if (t) {
      EXPECT_EQ(static_cast<int>(t->levels.size()), c.levels) << c.stoich;
      EXPECT_EQ(t->levels.front().energy, 0.0) << c.stoich;
      EXPECT_FALSE(t->source.empty()) << c.stoich;
    }
  }
}

// S(298.15 K, 1 bar) of the monatomic gases: translation (Sackur-Tetrode, mean
// atomic mass) plus the electronic contribution from the table's levels must give the
// CODATA key values (Cox, Wagman and Medvedev 1989), whose electronic contribution
// counts the same fine-structure levels.
TEST(ElectronicLevels, AtomicStandardEntropiesMatchTheCodataKeyValues) {
  struct Case {
    const char* atom;
    int mult;
    double mass;  // standard atomic weight
    double s298;  // J/mol/K
  };
  const Case table[] = {{"O", 3, 15.9994, 161.059},  {"S", 3, 32.06, 167.829},     {"C", 3, 12.011, 158.100},
                        {"Si", 3, 28.0855, 167.981}, {"F", 2, 18.998403, 158.751}, {"Cl", 2, 35.453, 165.190},
                        {"Br", 2, 79.904, 175.018},  {"I", 2, 126.90447, 180.787}};
  const double h = 6.62607015e-34, k = 1.380649e-23, amu = 1.66053906660e-27, t = 298.15, p = 1e5;
  for (const auto& c : table) {
    const double m = c.mass * amu;
    const double s_trans = kR * (std::log(std::pow(2 * std::numbers::pi * m * k * t / (h * h), 1.5) * k * t / p) + 2.5);
    const auto* term = x2q::find_electronic_term(c.atom, c.mult);
    ASSERT_NE(term, nullptr) << c.atom;
    const auto e = x2q::electronic_effect(*term, t);
    const double s_el = e.ds + kR * std::log(static_cast<double>(term->mult));
    EXPECT_NEAR(s_trans + s_el, c.s298, 0.01) << c.atom;
  }
}

TEST(ElectronicLevels, HandComputedOxygenAndHydroxyl) {
  // O 3P at 298.15 K: q = 5 + 3 exp(-158.265 c2/T) + exp(-226.977 c2/T) = 6.732200.
  const auto o = x2q::electronic_effect(*x2q::find_electronic_term("O", 3), 298.15);
  EXPECT_NEAR(o.q_full, 6.732200, 1e-6);
  EXPECT_EQ(o.q_mult, 3.0);
  EXPECT_NEAR(o.ds, 8.491324, 1e-5);
  EXPECT_NEAR(o.dcp, 1.125302, 1e-5);
  EXPECT_NEAR(o.dh, 0.527973, 1e-6);
  // OH X 2Pi: q = 2 + 2 exp(-139.2 c2/T) = 3.021643.
  const auto oh = x2q::electronic_effect(*x2q::find_electronic_term("HO", 2), 298.15);
  EXPECT_NEAR(oh.q_full, 3.021643, 1e-6);
  EXPECT_NEAR(oh.ds, 5.319368, 1e-5);
  EXPECT_NEAR(oh.dcp, 0.839601, 1e-5);
}

TEST(ElectronicLevels, LowAndHighTemperatureLimits) {
  // Cold: only the lowest level, S = R ln g0. Hot: every level, S = R ln sum g.
  struct Case {
    const char* s;
    int mult;
    double g0, gsum;
  };
  const Case table[] = {{"O", 3, 5, 9}, {"C", 3, 1, 9}, {"Cl", 2, 4, 6}, {"NO", 2, 2, 4}};
  for (const auto& c : table) {
    const auto* t = x2q::find_electronic_term(c.s, c.mult);
    ASSERT_NE(t, nullptr);
    const auto cold = x2q::electronic_effects(*t, {0.5, 1e9});
    EXPECT_NEAR(cold[0].ds, kR * std::log(c.g0 / c.mult), 1e-6) << c.s;
    EXPECT_NEAR(cold[0].dcp, 0.0, 1e-6) << c.s;
    EXPECT_NEAR(cold[1].ds, kR * std::log(c.gsum / c.mult), 1e-4) << c.s;
    EXPECT_NEAR(cold[1].dcp, 0.0, 1e-4) << c.s;
  }
  EXPECT_THROW(x2q::electronic_effect(*x2q::find_electronic_term("O", 3), 0.0), std::invalid_argument);
}

}  // namespace
