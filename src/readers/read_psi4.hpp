#pragma once
// The species of a Psi4 (1.2 on) frequency-calculation output.
#include <string>

#include "chem/record.hpp"

namespace x2q {

// Reads the output's last harmonic vibrational analysis and its
// thermochemistry. The geometry is the reference geometry of that analysis:
// of the geometries printed, the last whose computed energy is the analysis'
// "Total E0" (a finite-difference job prints every displaced geometry, the
// reference among them). Throws InputError naming the file, and the line where
// known, when the output is cut short, failed, or is not a frequency job.
Species read_psi4(const std::string& file);

}  // namespace x2q
