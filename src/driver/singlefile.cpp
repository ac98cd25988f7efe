#include "driver/singlefile.hpp"

#include <string>

#include "driver/runsettings.hpp"
#include "readers/readspecies.hpp"

namespace x2q {

void singlefile(std::string_view name, std::string_view copyword) {
  const Species sp = read_species(std::string(name));
  // The species is its own energy reference: its data are needed first.
  sp.data_complaint.raise_if_any();
  RunSettings settings;
  settings.eunit = "KCAL";
  settings.ntemp = 1;
  settings.templist = fixed("298", 72);
  settings.punit = "ATM ";
  settings.grainline = fixed("10    400     500     50000", 72);
  run_species_pipeline(sp, copyword, settings, sp.ezpe, true);
}

}  // namespace x2q
