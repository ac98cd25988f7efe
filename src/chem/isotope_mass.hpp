#pragma once
// Atomic masses for moments of inertia computed here, the same that pelvoran
// uses for the principal moments: the most abundant isotope of each element.

namespace x2q {

// Mass in amu of the most abundant (for elements without a stable isotope, the
// longest-lived) isotope of element z, 1..98; throws std::out_of_range otherwise.
inline constexpr int kIsotopeMassElements = 98;
double isotope_mass(int z);

}  // namespace x2q
