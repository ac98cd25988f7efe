#include "chem/units.hpp"

#include <gtest/gtest.h>

#include "chem/constants.hpp"

TEST(EnergyUnit, RunUnitsByNameAndConversions) {
  EXPECT_EQ(x2q::energy_unit_named("KCAL"), x2q::EnergyUnit::KcalPerMol);
  EXPECT_EQ(x2q::energy_unit_named("kjou  "), x2q::EnergyUnit::KjPerMol);
  // The configuration's own rule: trailing blanks are padding, a leading one is not.
  EXPECT_FALSE(x2q::energy_unit_named(" kjou"));
  EXPECT_EQ(x2q::energy_unit_named("cm-1"), x2q::EnergyUnit::Wavenumber);
  EXPECT_FALSE(x2q::energy_unit_named("EV"));
  EXPECT_FALSE(x2q::energy_unit_named(""));
  EXPECT_DOUBLE_EQ(x2q::from_kjmol(4.184, x2q::EnergyUnit::KcalPerMol), 1.0);
  EXPECT_NEAR(x2q::from_kjmol(1.0, x2q::EnergyUnit::Wavenumber), 83.593472, 1e-5);  // CODATA 2018
  EXPECT_NEAR(x2q::phys::hartree_kjmol, 2625.49963948, 1e-6);
}
