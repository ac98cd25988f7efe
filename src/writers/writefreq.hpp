#pragma once
#include <vector>

#include "chem/record.hpp"
#include "textio/text_file.hpp"

namespace x2q {
// The frequency-and-rotor block, into the caller's open file: the
// frequencies, the internal rotors, the K-rotor, the 2D rotor.
void writefreq(TextFile& out, const std::vector<double>& freqs, double krotor, double rotor2d,
               const std::vector<InternalRotor>& internal_rotors = {});
}  // namespace x2q
