#pragma once
#include <vector>

#include "textio/text_file.hpp"

namespace x2q {
// The frequency-and-rotor block, into the caller's open file.
void writefreq(TextFile& out, const std::vector<double>& freqs, double krotor, double rotor2d);
}  // namespace x2q
