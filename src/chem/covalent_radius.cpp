#include "chem/covalent_radius.hpp"

#include <array>
#include <cstddef>

namespace x2q {
namespace {

// Cordero et al., "Covalent radii revisited", Dalton Trans. 2008, 2832-2838,
// table 2, Z = 1..96. Where the table gives several values the one bonded
// organic chemistry meets most is kept: C sp3 (sp2 0.73, sp 0.69 are shorter,
// so sp3 gives the more tolerant test), and low-spin Mn, Fe, Co.
constexpr std::array<double, 96> kRadius{
    0.31, 0.28,                                                              // H He
    1.28, 0.96, 0.84, 0.76, 0.71, 0.66, 0.57, 0.58,                          // Li-Ne
    1.66, 1.41, 1.21, 1.11, 1.07, 1.05, 1.02, 1.06,                          // Na-Ar
    2.03, 1.76, 1.70, 1.60, 1.53, 1.39, 1.39, 1.32, 1.26, 1.24, 1.32, 1.22,  // K-Zn
    1.22, 1.20, 1.19, 1.20, 1.20, 1.16,                                      // Ga-Kr
    2.20, 1.95, 1.90, 1.75, 1.64, 1.54, 1.47, 1.46, 1.42, 1.39, 1.45, 1.44,  // Rb-Cd
    1.42, 1.39, 1.39, 1.38, 1.39, 1.40,                                      // In-Xe
    2.44, 2.15, 2.07, 2.04, 2.03, 2.01, 1.99, 1.98, 1.98, 1.96, 1.94, 1.92,  // Cs-Dy
    1.92, 1.89, 1.90, 1.87, 1.87, 1.75, 1.70, 1.62, 1.51, 1.44, 1.41, 1.36,  // Ho-Pt
    1.36, 1.32, 1.45, 1.46, 1.48, 1.40, 1.50, 1.50,                          // Au-Rn
    2.60, 2.21, 2.15, 2.06, 2.00, 1.96, 1.90, 1.87, 1.80, 1.69,              // Fr-Cm
};

}  // namespace

std::optional<double> covalent_radius(int z) {
  if (z < 1 || z > static_cast<int>(kRadius.size())) return std::nullopt;
  return kRadius[static_cast<std::size_t>(z - 1)];
}

}  // namespace x2q
