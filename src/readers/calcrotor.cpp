#include "readers/calcrotor.hpp"

#include <cmath>

namespace x2q {

// The two moments closest in relative terms form the 2D adiabatic rotor (their
// geometric mean); the third is the K-rotor. Strict comparisons send ties and
// undefined differences (0/0) to the last branch.
RotorMoments calcrotor(double i1, double i2, double i3) {
  const double d12 = std::fabs(i1 - i2) / (i1 + i2);
  const double d13 = std::fabs(i1 - i3) / (i1 + i3);
  const double d23 = std::fabs(i2 - i3) / (i2 + i3);
  if (d12 < d13 && d12 < d23) return {i3, std::sqrt(i1 * i2)};
  if (d13 < d12 && d13 < d23) return {i2, std::sqrt(i1 * i3)};
  return {i1, std::sqrt(i2 * i3)};
}

}  // namespace x2q
