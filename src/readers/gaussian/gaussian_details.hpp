#pragma once
#include "chem/record.hpp"
#include "readers/output_lines.hpp"

namespace x2q {
// What a Gaussian log tells beyond the species data the batch has always
// used: version, route, level of theory, point group, the electronic energy
// and zero-point energy apart, composite 0 K energies, the normal modes. What the log does not
// print stays empty; nothing here stops the run.
void read_gaussian_details(const LogText& log, Species& sp);
}  // namespace x2q
