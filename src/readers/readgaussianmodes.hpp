#pragma once
// The normal modes of a Gaussian frequency calculation: frequencies and the
// Cartesian displacement of every atom, as the log prints them.
#include <istream>
#include <string>
#include <vector>

#include "readers/record.hpp"

namespace x2q {

// The modes of the last frequency calculation in the log, in the log's order,
// each with 3 displacements per atom in the orientation the calculation used.
// The five-column blocks of freq=hpmodes (five decimals) are taken over the
// three-column blocks that follow them for the same modes. A log with no
// frequency calculation, or one without vibrations, gives no modes; a mode whose
// displacements are not printed has none. Throws InputError (naming `file` and
// the line) for a block that is truncated or holds what is not a number.
std::vector<NormalMode> read_gaussian_modes(std::istream& log, const std::string& file);
// The same, opening the file; InputError when it cannot be read.
std::vector<NormalMode> read_gaussian_modes(const std::string& file);

}  // namespace x2q
