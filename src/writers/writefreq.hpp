#pragma once
#include <cstdint>
#include <vector>

#include "textio/textfile.hpp"

namespace x2q {
// The frequency-and-rotor block, into the caller's open file.
void writefreq(TextFile& out, std::int32_t nfreq, const std::vector<double>& freqs, double krotor,
               double rotor2d);
}  // namespace x2q
