#include "run/check_moments.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "analysis/principal_moments.hpp"
#include "diag/notes.hpp"
#include "readers/calcrotor.hpp"
#include "textio/failure.hpp"

namespace x2q {

void check_moments(const Species& sp) {
  if (sp.atoms.empty()) return;  // the reader's own complaint comes at its step
  std::array<double, 3> m{};
  try {
    m = principal_moments(sp.atoms);
  } catch (const std::out_of_range&) {
    return;  // an element without an isotope mass: pelvoran says so itself
  }
  const RotorMoments rotors = calcrotor(m[0], m[1], m[2]);
  for (double moment : {rotors.krotor, rotors.rotor2d}) {
    // What the field shows after rounding to its four decimals.
    if (!(moment < kMaxSuiteMoment + 0.00005)) {
      char text[300];
      std::snprintf(text, sizeof text,
                    "'%s': a rotor's moment of inertia of %.4f amu A^2 does not fit the suite's files (at most "
                    "%.4f amu A^2): the companions are not run",
                    sp.file.c_str(), moment, kMaxSuiteMoment);
      throw Stop{std::nullopt, text};
    }
  }
  if (const std::string differ = moments_disagreement(m, sp.printed_moments); !differ.empty())
    note("'" + sp.file + "': " + differ);
}

}  // namespace x2q
