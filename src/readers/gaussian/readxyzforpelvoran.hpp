#pragma once
#include <vector>

#include "chem/record.hpp"
#include "readers/output_lines.hpp"

namespace x2q {
// Reads the next orientation table after the cursor into `atoms` (atoms with
// atomic number >= 1, in table order); the cursor ends on the table's closing
// dash line. More than `max_atoms` atoms is a stop.
void readxyzforpelvoran(LogCursor& cur, std::vector<Atom>& atoms, int max_atoms = kMaxAtoms);
}  // namespace x2q
