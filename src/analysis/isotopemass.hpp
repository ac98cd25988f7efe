#pragma once
#include <optional>

namespace x2q {
// Mass (amu) of the most abundant isotope of element z, Z = 1..98: the masses
// pelvoran weighs the geometry with (atomic mass evaluation, CODATA 2018 amu);
// nothing for another z.
std::optional<double> isotope_mass(int z);
}  // namespace x2q
