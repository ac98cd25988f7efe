#include "driver/singlefile.hpp"

#include "driver/runsettings.hpp"
#include "readers/extractdataout.hpp"

namespace x2q {

void singlefile(std::string_view name, std::string_view copyword) {
  SpeciesRecord rec;
  extractdataout(name, rec);
  RunSettings settings;
  settings.eunit = "KCAL";
  settings.ntemp = 1;
  settings.templist = fixed("298", 72);
  settings.punit = "ATM ";
  settings.grainline = fixed("10    400     500     50000", 72);
  runpipeline(name, copyword, settings, rec.ezpe, true);
}

}  // namespace x2q
