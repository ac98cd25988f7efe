#include "run/pipeline.hpp"

#include "diag/notes.hpp"
#include "run/check_moments.hpp"
#include "run/grain_note.hpp"
#include "run/named_copies.hpp"
#include "run/named_copies_check.hpp"
#include "writers/writekortal.hpp"
#include "writers/writepelvoran.hpp"
#include "writers/writevimbre.hpp"

namespace x2q {

void run_species_pipeline(const Species& sp, const RunSettings& settings, double eref, const RunChoices& choices) {
  const SpeciesCopies copies = species_copies(sp.file);
  for (const std::string& w : sp.warnings) warn(w);
  check_moments(sp);
  writepelvoran(sp);
  run_host_command(companion_step("pelvoran", choices));
  run_host_command(copies.coords);
  // The report copy is what writekortal and writevimbre read back.
  run_host_command(copies.coords_out);
  writekortal(sp, settings.grainline);
  note_large_grain_count(settings.grainline);
  run_host_command(companion_step("kortal", choices));
  run_host_command(copies.vibs);
  writevimbre(sp, eref, settings.eunit, settings.ntemp, settings.templist, settings.punit);
  run_host_command(companion_step("vimbre", choices));
  run_host_command(copies.therm);
  run_host_command(copies.therm_out);
}

}  // namespace x2q
