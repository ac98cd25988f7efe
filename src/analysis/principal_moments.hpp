#pragma once
// The principal moments of inertia of a geometry, and whether they agree with
// the ones the quantum-chemistry program printed with its thermochemistry.
#include <array>
#include <string>
#include <vector>

#include "chem/record.hpp"

namespace x2q {

// Ascending, amu angstrom^2, with each atom's most abundant isotope; zeros for
// an empty geometry.
std::array<double, 3> principal_moments(const std::vector<Atom>& atoms);

// Relative difference past which a moment of the chosen geometry and the one
// the program printed for it are taken for different geometries.
inline constexpr double kMomentAgreement = 1e-3;

// When the geometry's moments and the printed ones (Species::printed_moments)
// differ past kMomentAgreement, a sentence naming both sets ("principal moments
// a b c amu A^2 from the geometry, a b c printed by the program ..."); empty
// when they agree or none were printed.
std::string moments_disagreement(const std::array<double, 3>& ours, const std::vector<double>& printed);

}  // namespace x2q
