#pragma once
#include "chem/record.hpp"
#include "readers/gaussian/line_feed.hpp"

namespace x2q {
// The species data of a Gaussian frequency output: mult, stoich, freqs (and the
// dropped imaginary ones in imag), symnum when printed, ezpe. Searches from the
// top of the log; throws ReaderStop when required data is missing and
// IoFailure when a line it needs cannot be read; more than `max_freqs` real
// frequencies is a stop.
Pass extractdataout(LineFeed& in, Species& sp, int max_freqs = kMaxFreqs);
}  // namespace x2q
