#include "readers/gaussian/checkfreqlog.hpp"

#include "diag/input_error.hpp"
#include "readers/gaussian/readxyzforpelvoran.hpp"
#include "readers/output_text.hpp"

namespace x2q {

namespace {
// "Optimization completed" past blanks, or " Zero-point cor".
constexpr LineKeys kKeys = line_keys("Z", "O");
}  // namespace

bool completes_optimization(std::string_view line) {
  // "Optimization completed." or, when the optimiser stops on small forces
  // alone, "Optimization completed on the basis of negligible forces."
  const std::string_view rest = trim(line);
  constexpr std::string_view kKey = "Optimization completed";
  if (rest.substr(0, kKey.size()) != kKey) return false;
  const std::string_view tail = trim(rest.substr(kKey.size()));
  return tail.substr(0, 1) == "." || tail.substr(0, 12) == "on the basis";
}

Pass checkfreqlog(LineFeed& in, std::vector<Atom>& atoms, int max_atoms) {
  std::vector<Atom> table;
  for (;;) {
    if (!co_await in.next(&kKeys))
      throw ReaderStop{{"  WARNING ", "  It does not seem a frequencies calculation output file. "},
                       std::string(kNotFrequencyOutput) + ": no zero-point correction"};
    // Each completed optimization brings a new geometry: the first table after it.
    if (completes_optimization(in.line())) {
      co_await readxyzforpelvoran(in, table, max_atoms);
      atoms.swap(table);
      continue;
    }
    if (line_has_key(in.line(), " Zero-point cor")) co_return;
  }
}

}  // namespace x2q
