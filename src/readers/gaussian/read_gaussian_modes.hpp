#pragma once
// The normal modes of a Gaussian frequency calculation: frequencies and the
// Cartesian displacement of every atom, as the log prints them.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "chem/record.hpp"
#include "readers/gaussian/line_feed.hpp"

namespace x2q {

// The modes of the first frequency calculation in the log (the one the species
// data come from), in the log's order, each with 3 displacements per atom in the
// orientation the calculation used. With freq=hpmodes that section holds the
// five-column blocks (five decimals), which the three-column blocks of the same
// modes then repeat. A log with no frequency calculation, or one without
// vibrations, gives no modes; a mode whose displacements are not printed has
// none. Throws InputError (naming `file` and the line) for a block that is
// truncated or holds what is not a number.
std::vector<NormalMode> read_gaussian_modes(const std::vector<std::string_view>& lines, const std::string& file);
// The same as the lines come, into `modes`.
Pass read_gaussian_modes(LineFeed& in, std::vector<NormalMode>& modes);
// The same from a stream.
std::vector<NormalMode> read_gaussian_modes(std::istream& log, const std::string& file);
// The same, opening the file; InputError when it cannot be read.
std::vector<NormalMode> read_gaussian_modes(const std::string& file);

}  // namespace x2q
