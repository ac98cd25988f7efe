#include "run/frequency_notes.hpp"

#include <string>

#include "companions/host_command.hpp"
#include "config/structure_type.hpp"
#include "diag/notes.hpp"
#include "textio/fixed_text.hpp"

namespace x2q {

int count_imaginary(const Species& sp) {
  // Every reader puts each negative (imaginary) frequency in `imag`, none
  // among the real ones.
  return static_cast<int>(sp.imag.size());
}

void note_frequencies(const Species& sp, std::string_view type) {
  const int n = count_imaginary(sp);
  const std::string file = "'" + sp.file + "'";
  const std::string t(trimmed(type));
  const bool ts = structure_type(t) == StructureType::TS;
  if (ts && n != 1)
    note(file + " is a TS with " + (n == 0 ? std::string("no") : std::to_string(n)) +
         " imaginary frequencies; a transition state has exactly one");
  // Alone, a file with one imaginary frequency is plainly a transition state.
  if (t.empty() && n == 1)
    note(file + " has 1 imaginary frequency: left out as the reaction coordinate of a transition state");
  else if (!ts && n > 0)
    note(file + (t.empty() ? std::string() : " (" + t + ")") + " has " + std::to_string(n) + " imaginary frequenc" +
         (n == 1 ? "y; the first is" : "ies; all are") +
         " left out of the frequencies: "
         "is it a minimum?");
}

}  // namespace x2q
