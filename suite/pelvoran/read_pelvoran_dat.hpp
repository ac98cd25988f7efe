#pragma once
#include <string>
#include <string_view>

#include "pelvoran/molecule.hpp"

namespace pelvoran {

// Parses the text of a moments-of-inertia input: title, unit line (ANGS, or
// BOHR for hand-made files), atom count, one line per atom (symbol, sequence
// number, x, y, z). What follows the atoms (the rotor line and the reminder) is
// not needed here. `file` names the input in error messages.
Molecule parse_pelvoran_dat(std::string_view text, const std::string& file);

// Reads and parses the named file; throws FileError when it cannot be read.
Molecule read_pelvoran_dat(const std::string& file);

}  // namespace pelvoran
