// The converter's isotope masses are pelvoran's, element for element.
#include "chem/isotope_mass.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/physics.hpp"

namespace {

TEST(IsotopeMass, SameTableAsTheMomentsProgram) {
  for (int z = 1; z <= 98; ++z) EXPECT_EQ(x2q::isotope_mass(z), *suite::isotope_mass(z)) << z;
  for (int z : {0, -1, 99}) EXPECT_THROW(x2q::isotope_mass(z), std::out_of_range) << z;
}

}  // namespace
