// The Wigner factor against hand-computed values.
#include "analysis/thermochemistry/wigner.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Wigner, HandComputedFactors) {
  // nu = 1000 cm-1, T = 298.15 K: u = 1.438776877 * 1000 / 298.15 = 4.825682; 1 + u^2/24 = 1.970300.
  EXPECT_NEAR(x2q::wigner_factor(1000.0, 298.15), 1.970300, 1e-6);
  EXPECT_NEAR(x2q::wigner_factor(-1000.0, 298.15), 1.970300, 1e-6);  // printed negative: same mode
  // nu = 1500 cm-1, T = 500 K: u = 4.316331; 1.776280.
  const auto k = x2q::wigner_factors(1500.0, {500.0, 1e9});
  ASSERT_EQ(k.size(), 2u);
  EXPECT_NEAR(k[0], 1.776280, 1e-6);
  EXPECT_NEAR(k[1], 1.0, 1e-12);
  EXPECT_THROW(x2q::wigner_factor(1000.0, 0.0), std::invalid_argument);
}

}  // namespace
