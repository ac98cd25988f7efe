#pragma once
#include <string_view>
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

// Follows, without reading them, the lines that a read of the next orientation
// table is given from some line on, and tells when that read has surely
// ended: with the first closing dash line from the table's first atom line on
// (taken there as the end, or as a value that is not a number), unless a quote
// mark before it may have run a value on past it. A table held to be read
// later need be held no further.
class OrientationTableEnd {
 public:
  // Whether the read has surely ended by this line, the next one it is
  // given; `may_quote` when the line may hold a quote mark.
  bool ends_with(std::string_view line, bool may_quote);

 private:
  int after_header_ = -1;  // lines given since the header; -1 before one
  bool quoted_ = false;
};
}  // namespace x2q
