#include "run/frequency_notes.hpp"

#include <string>

#include "companions/host_command.hpp"
#include "config/structure_type.hpp"
#include "diag/notes.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {

ImaginaryCount count_imaginary(const Species& sp) {
  ImaginaryCount n;
  n.dropped = static_cast<int>(sp.imag.size());
  for (double f : sp.freqs) n.kept += f < 0 ? 1 : 0;
  return n;
}

void note_frequencies(const Species& sp, std::string_view type) {
  const ImaginaryCount n = count_imaginary(sp);
  const std::string file = "'" + sp.file + "'";
  const std::string t(trimmed(type));
  const bool ts = structure_type(t) == StructureType::TS;
  if (ts && n.total() != 1)
    note(file + " is a TS with " + (n.total() == 0 ? std::string("no") : std::to_string(n.total())) +
         " imaginary frequencies; a transition state has exactly one");
  // Alone, a file with one imaginary frequency is plainly a transition state.
  if (t.empty() && n.total() == 1 && n.dropped == 1)
    note(file + " has 1 imaginary frequency: left out as the reaction coordinate of a transition state");
  else if (!ts && n.total() > 0)
    note(file + (t.empty() ? std::string() : " (" + t + ")") + " has " + std::to_string(n.total()) +
         " imaginary frequenc" + (n.total() == 1 ? "y" : "ies") +
         "; the first is left out of the frequencies: "
         "is it a minimum?");
  if (n.kept > 0)
    note(file + ": " + std::to_string(n.kept) + " negative frequenc" + (n.kept == 1 ? "y is" : "ies are") +
         " kept as real (only the first value of a frequency line is dropped when negative)");
}

}  // namespace x2q
