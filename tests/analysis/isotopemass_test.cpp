// The converter weighs geometries with the masses pelvoran uses.
#include <gtest/gtest.h>

#include "analysis/isotopemass.hpp"
#include "common/physics.hpp"

namespace {

TEST(IsotopeMass, SameTableAsTheSuite) {
  for (int z = 1; z <= 98; ++z) {
    SCOPED_TRACE(z);
    ASSERT_TRUE(x2q::isotope_mass(z));
    EXPECT_EQ(*x2q::isotope_mass(z), *suite::isotope_mass(z));
  }
  for (int z : {0, -1, 99}) EXPECT_FALSE(x2q::isotope_mass(z));
}

}  // namespace
