#include "run/grain_note.hpp"

#include <cstdio>
#include <string>

#include "companions/host_command.hpp"
#include "diag/notes.hpp"
#include "textio/free_form.hpp"

namespace x2q {

double grain_count(std::string_view grainline) {
  double egrain = 0, imax1 = 0, isize = 0, emax2 = 0;
  if (read_free_text(grainline, {egrain, imax1, isize, emax2}) != Outcome::Done) return 0;
  if (!(egrain > 0) || !(emax2 > 0)) return 0;
  return emax2 / egrain;
}

void note_large_grain_count(std::string_view grainline) {
  const double n = grain_count(grainline);
  if (!(n > kManyGrains)) return;
  static std::string noted;  // once per run and grain line, not once per species
  if (noted == grainline) return;
  noted = std::string(grainline);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4g", n);
  note("the grain line asks kortal for " + std::string(buf) +
       " grains (Emax2 / Egrain); above 1e7 it may run for a long time and use much memory");
}

}  // namespace x2q
