#pragma once
// The stoichiometry of a geometry as Gaussian writes it (Hill order).
#include <string>
#include <vector>

#include "chem/record.hpp"

namespace x2q {

// Carbon first, then hydrogen, then the other elements alphabetically; without
// carbon every element, hydrogen included, goes alphabetically (HCl gives ClH,
// NH2 gives H2N). Counts of 1 are omitted; no charge suffix. Empty for no atoms.
std::string hill_formula(const std::vector<Atom>& atoms);

}  // namespace x2q
