#include "readers/gaussian/checkfreqlog.hpp"

#include "diag/input_error.hpp"
#include "readers/gaussian/readxyzforpelvoran.hpp"

namespace x2q {

void checkfreqlog(LogCursor& cur, std::vector<Atom>& atoms) {
  std::vector<Atom> table;
  for (;;) {
    if (!cur.next())
      throw ReaderStop{{"  WARNING ", "  It does not seem a frequencies calculation output file. "},
                       std::string(kNotFrequencyOutput) + ": no zero-point correction"};
    // Each completed optimization brings a new geometry: the first table after it.
    if (line_has_key(cur.line(), " Optimization completed.")) {
      readxyzforpelvoran(cur, table);
      atoms.swap(table);
      continue;
    }
    if (line_has_key(cur.line(), " Zero-point cor")) return;
  }
}

}  // namespace x2q
