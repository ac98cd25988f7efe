// The shared isotope table: lookups, and a plausibility net for typing slips.
#include <gtest/gtest.h>

#include <cmath>

#include "common/physics.hpp"

namespace {

TEST(IsotopeTable, EveryElementRoundTripsAndHasAPlausibleMass) {
  double previous = 0.0;
  for (int z = 1; z <= 98; ++z) {
    SCOPED_TRACE(z);
    const auto sym = suite::element_symbol(z);
    ASSERT_TRUE(sym);
    EXPECT_EQ(suite::atomic_number(*sym), z);
    const double m = *suite::isotope_mass(z);
    // Near a whole mass number A with Z <= A <= 2.6 Z, and a mass defect that
    // stays within a tenth of an amu.
    const double a = std::round(m);
    EXPECT_LT(std::fabs(m - a), 0.1);
    EXPECT_GE(a, z);
    EXPECT_LE(a, 2.6 * z + 1);
    // Only a few neighbours swap order (Ar/K, Co/Ni, Te/I by three, Th/Pa, U/Np, Pu/Am, Cm/Bk).
    if (m < previous) {
      EXPECT_LT(previous - m, 3.5) << "mass falls by more than isotopes do";
    }
    previous = m;
  }
}

TEST(IsotopeTable, LookupsAndRefusals) {
  EXPECT_EQ(suite::atomic_number(" H"), 1);
  EXPECT_EQ(suite::atomic_number("Cl"), 17);
  EXPECT_EQ(suite::atomic_number("Cf"), 98);
  for (const char* bad : {"", "  ", "XX", "CL", "cl", "Hx", "Heh"}) EXPECT_FALSE(suite::atomic_number(bad)) << bad;
  for (int z : {0, -1, 99}) {
    EXPECT_FALSE(suite::isotope_mass(z));
    EXPECT_FALSE(suite::element_symbol(z));
  }
  // The values Gaussian prints for its thermochemistry, to its five decimals.
  EXPECT_NEAR(*suite::isotope_mass(1), 1.00783, 5e-6);
  EXPECT_EQ(*suite::isotope_mass(6), 12.0);
  EXPECT_NEAR(*suite::isotope_mass(7), 14.00307, 5e-6);
  EXPECT_NEAR(*suite::isotope_mass(8), 15.99491, 5e-6);
}

}  // namespace
