#include "readers/read_output.hpp"

#include <string_view>

#include "diag/input_error.hpp"
#include "readers/detect_program.hpp"
#include "readers/gaussian/read_gaussian.hpp"
#include "readers/log_cursor.hpp"
#include "readers/read_nwchem.hpp"
#include "readers/read_orca.hpp"
#include "readers/read_psi4.hpp"
#include "readers/read_qchem.hpp"

namespace x2q {

namespace {

// Gaussian opens every log with "Entering Gaussian System" and prints its
// copyright within the first hundred lines. Excerpts cut from a log, without
// either, still hold the charge-and-multiplicity line the reader starts from.
bool looks_like_gaussian(const LogText& log) {
  std::size_t k = 0;
  for (std::string_view line : log.lines) {
    if (++k > 200) break;
    if (line.find("Entering Gaussian System") != std::string_view::npos ||
        line.find("Gaussian, Inc.") != std::string_view::npos)
      return true;
  }
  for (std::string_view line : log.lines)
    if (line_has_key(line, " Charge")) return true;
  return false;
}

}  // namespace

Species read_species(const std::string& file, Capacity capacity) {
  // The other programs' banners are unmistakable; a Gaussian log is also
  // taken without its banner (see above), so it is the last resort.
  const std::string program = detect_program(file);
  if (program == "ORCA") return read_orca(file);
  if (program == "Q-Chem") return read_qchem(file);
  if (program == "Psi4") return read_psi4(file);
  if (program == "NWChem") return read_nwchem(file);
  const LogText log = read_log_text(file);
  if (looks_like_gaussian(log)) return read_gaussian(log, capacity);
  throw InputError(file, 0,
                   "not a frequency-calculation output of a program x2quindarol reads "
                   "(Gaussian, ORCA, Q-Chem, Psi4, NWChem)");
}

}  // namespace x2q
