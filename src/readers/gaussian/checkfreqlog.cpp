#include "readers/gaussian/checkfreqlog.hpp"

#include "diag/input_error.hpp"
#include "readers/gaussian/readxyzforpelvoran.hpp"
#include "readers/output_text.hpp"

namespace x2q {

bool completes_optimization(std::string_view line) {
  // "Optimization completed." or, when the optimiser stops on small forces
  // alone, "Optimization completed on the basis of negligible forces."
  const std::string_view rest = trim(line);
  constexpr std::string_view kKey = "Optimization completed";
  if (rest.substr(0, kKey.size()) != kKey) return false;
  const std::string_view tail = trim(rest.substr(kKey.size()));
  return tail.substr(0, 1) == "." || tail.substr(0, 12) == "on the basis";
}

void checkfreqlog(LogCursor& cur, std::vector<Atom>& atoms, int max_atoms) {
  std::vector<Atom> table;
  for (;;) {
    if (!cur.next())
      throw ReaderStop{{"  WARNING ", "  It does not seem a frequencies calculation output file. "},
                       std::string(kNotFrequencyOutput) + ": no zero-point correction"};
    // Each completed optimization brings a new geometry: the first table after it.
    if (completes_optimization(cur.line())) {
      readxyzforpelvoran(cur, table, max_atoms);
      atoms.swap(table);
      continue;
    }
    if (line_has_key(cur.line(), " Zero-point cor")) return;
  }
}

}  // namespace x2q
