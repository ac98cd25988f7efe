#pragma once
#include <vector>

#include "chem/record.hpp"
#include "readers/gaussian/line_feed.hpp"
#include "readers/output_lines.hpp"

namespace x2q {
// Reads the next orientation table into `atoms` (atoms with atomic number
// >= 1, in table order), ending on the table's closing dash line. More than
// `max_atoms` atoms is a stop.
Pass readxyzforpelvoran(LineFeed& in, std::vector<Atom>& atoms, int max_atoms = kMaxAtoms);
// The same over the lines after the cursor, which ends on the closing dash line.
void readxyzforpelvoran(LogCursor& cur, std::vector<Atom>& atoms, int max_atoms = kMaxAtoms);
}  // namespace x2q
