#pragma once
// The species record from a Q-Chem (4.2 to 6) frequency-calculation output.
#include <string>

#include "chem/record.hpp"

namespace x2q {

// Reads the job that holds the last VIBRATIONAL ANALYSIS: its reference
// geometry (the first "Standard Nuclear Orientation" of that job: a
// finite-difference Hessian prints displaced ones after it), the SCF energy of
// that geometry, the frequencies in file order (negative ones imaginary) with
// their normal modes, and from the thermochemistry the zero-point energy (kcal/mol,
// converted) and the rotational symmetry number. Charge and multiplicity come
// from the job's $molecule (or the earlier job it reads), the route from its
// $rem. E+ZPE is the sum: Q-Chem prints no such sum. Throws InputError naming
// the file, the line where known and what is missing.
Species read_qchem(const std::string& file);

}  // namespace x2q
