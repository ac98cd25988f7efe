#pragma once
#include <optional>

namespace x2q {
// Single-bond covalent radius of element z in angstrom (Cordero et al., Dalton
// Trans. 2008, 2832; carbon sp3, low-spin Mn, Fe, Co); nothing beyond Cm (96).
std::optional<double> covalent_radius(int z);
}  // namespace x2q
