#pragma once
// The species of an NWChem (6 on) frequency-calculation output.
#include <string>

#include "chem/record.hpp"

namespace x2q {

// Reads the output's last frequency task: the geometry of its vibrational
// analysis ("Atom information", bohr), the projected frequencies (the 3N-6, or
// 3N-5 for a linear molecule, that are not translations or rotations, as
// NWChem's thermochemistry counts them), the energy its Hessian started from
// and its zero-point correction (E+ZPE is their sum: NWChem prints none).
// Throws InputError naming the file, and the line where known, when the
// output is cut short, failed, or is not a frequency job.
Species read_nwchem(const std::string& file);

}  // namespace x2q
