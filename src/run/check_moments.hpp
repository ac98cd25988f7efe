#pragma once
#include "chem/record.hpp"

namespace x2q {

// The largest moment of inertia the suite's files hold: the companions read
// the rotors' moments from ten columns with four decimals (amu angstrom^2).
inline constexpr double kMaxSuiteMoment = 99999.9999;

// Before the species' companions run, from the moments of its geometry: stops
// when a rotor's moment would not fit the suite's field (naming the species
// and the limit), and notes when they differ from the moments the program
// printed with its thermochemistry (naming both).
void check_moments(const Species& sp);

}  // namespace x2q
