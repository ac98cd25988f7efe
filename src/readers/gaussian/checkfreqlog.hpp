#pragma once
#include <string_view>
#include <vector>

#include "chem/record.hpp"
#include "readers/gaussian/line_feed.hpp"

namespace x2q {
// Whether the line says an optimisation completed, whichever criterion ended it.
bool completes_optimization(std::string_view line);
// Reads on to the zero-point correction line. After each completed
// optimization the next orientation table replaces `atoms`, so they end as the
// geometry of the last one; a table that cannot be read leaves the geometry
// before it. Without a zero-point correction line the log is no frequency
// calculation: throws ReaderStop with the warning.
Pass checkfreqlog(LineFeed& in, std::vector<Atom>& atoms, int max_atoms = kMaxAtoms);
}  // namespace x2q
