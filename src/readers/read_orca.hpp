#pragma once
// The species record from an ORCA (4 to 6) frequency-calculation output.
#include <string>

#include "chem/record.hpp"

namespace x2q {

// Reads the last frequency calculation of the file: its geometry (the last
// "CARTESIAN COORDINATES (ANGSTROEM)" before it, so the optimised one of an
// opt+freq job), the FINAL SINGLE POINT ENERGY of that geometry, the
// vibrations (the zeroed translations and rotations left out; negative ones are
// imaginary), the normal modes, and from the first thermochemistry block the
// zero-point energy, point group and symmetry number. E+ZPE is their sum: ORCA
// prints no such sum. Throws InputError naming the file, the line where known
// and what is missing for a truncated, failed or unconverged run.
Species read_orca(const std::string& file);

}  // namespace x2q
