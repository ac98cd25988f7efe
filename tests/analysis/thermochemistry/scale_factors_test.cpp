// The scale-factor table: spellings of one level find one row, and each row is
// a plausible published pair with its source.
#include "analysis/thermochemistry/scale_factors.hpp"

#include <gtest/gtest.h>

namespace x2q {
namespace {

TEST(ScaleFactors, SpellingsOfALevelFindItsRow) {
  struct Case {
    const char* level;
    const char* row;  // nullptr: none
  };
  const Case cases[] = {
      {"B3LYP/6-31G(d)", "B3LYP/6-31G(d)"},
      {"b3lyp/6-31g*", "B3LYP/6-31G(d)"},
      {"B3LYP/6-31G**", nullptr},
      {"b3lyp/6-311+g(d,p)", "B3LYP/6-311+G(d,p)"},
      {"B3LYP/CBSB7", "B3LYP/CBSB7"},
      {"B2PLYPD3-FC/def2TZVP", nullptr},
      {"", nullptr},
      {"B3LYP/6-31G", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const ScaleFactors* row = find_scale_factors(c.level);
    if (!c.row) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->level, c.row);
  }
}

// Harmonic frequencies run high: every factor below 1 but for the BLYP
// family, the ZPE factor above the fundamental one (anharmonicity shows less
// in the zero-point energy), and every row names its source.
TEST(ScaleFactors, EveryRowIsAPublishedPair) {
  for (const ScaleFactors& row : scale_factor_table()) {
    SCOPED_TRACE(row.level);
    EXPECT_GT(row.frequency, 0.85);
    EXPECT_LT(row.frequency, 1.02);
    EXPECT_GE(row.zpe, row.frequency);
    EXPECT_FALSE(row.source.empty());
  }
}

}  // namespace
}  // namespace x2q
