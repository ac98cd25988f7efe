#include "driver/runsettings.hpp"
#include "writers/writekortal.hpp"
#include "writers/writepelvoran.hpp"
#include "writers/writevimbre.hpp"

namespace x2q {

void run_species_pipeline(const Species& sp, std::string_view copyword, const RunSettings& settings,
                          double eref, bool single_file) {
  const std::string& name = sp.file;
  writepelvoran(sp);
  run_host_command(companion_command("pelvoran"));
  run_host_command(copycommand(3, copyword, name, single_file));
  // The report copy is what writekortal and writevimbre read back.
  run_host_command(copycommand(4, copyword, name, single_file));
  writekortal(sp, settings.grainline);
  run_host_command(companion_command("kortal"));
  run_host_command(copycommand(6, copyword, name, single_file));
  writevimbre(sp, eref, settings.eunit, settings.ntemp, settings.templist, settings.punit);
  run_host_command(companion_command("vimbre"));
  run_host_command(copycommand(8, copyword, name, single_file));
  run_host_command(copycommand(9, copyword, name, single_file));
}

}  // namespace x2q
