#pragma once
// The species record from a Molpro (2006 on) frequency-calculation output.
#include <string>

#include "chem/record.hpp"

namespace x2q {

// Reads the last frequency calculation of the file: the geometry of its
// normal-mode analysis (bohr, converted), the vibrations of its "Vibration
// Wavenumber" lists (the translations and rotations of "Low Vibration" left
// out; "Imaginary Vibration" ones imaginary), the normal modes, the last
// marked ("!") energy before the Hessian, the zero-point energy, and from the
// thermochemistry, when printed, Molpro's own E+ZPE and symmetry factor.
// Throws InputError naming the file, the line where known and what is missing
// for a single point (no frequencies), a truncated or failed run. One pass
// over the lines; of each job it keeps only the lines of the tables that may
// be the species' (a geometry, its normal modes, the vibration lists), read
// once the last calculation is known: memory does not grow with the file.
Species read_molpro(const std::string& file);

}  // namespace x2q
