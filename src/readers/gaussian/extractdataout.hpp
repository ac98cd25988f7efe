#pragma once
#include "chem/species.hpp"
#include "readers/output_lines.hpp"

namespace x2q {
// The species data of a Gaussian frequency output: mult, stoich, freqs (and the
// dropped imaginary ones in imag), symnum when printed, ezpe. Searches from the
// top of the log; throws ReaderStop when required data is missing and
// IoFailure when a line it needs cannot be read.
void extractdataout(const LogText& log, Species& sp);
}  // namespace x2q
