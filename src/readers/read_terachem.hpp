#pragma once
// The species record from a TeraChem (1.9) frequency-calculation output.
#include <string>

#include "chem/record.hpp"

namespace x2q {

// Reads the last vibrational frequency analysis of the file, in one pass
// forward (memory does not grow with the file): the reference
// geometry of its finite-difference Hessian (bohr, converted) and that
// geometry's FINAL ENERGY, the frequencies of the table after the translations
// and rotations are removed, and the zero-point energy. TeraChem prints no
// normal modes and no E+ZPE (the sum is taken here), and the "Rotational
// symmetry number" it prints is not the molecule's: it is not taken.
// Throws InputError naming the file, the line where known and what is missing.
Species read_terachem(const std::string& file);

}  // namespace x2q
