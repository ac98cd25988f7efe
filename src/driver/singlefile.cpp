#include "driver/singlefile.hpp"

#include "driver/frequencynotes.hpp"
#include "driver/runpipeline.hpp"
#include "driver/stopcontext.hpp"
#include "readers/extractdataout.hpp"

namespace x2q {

void singlefile(std::string_view name) {
  with_file_context(name, [&] {
    SpeciesRecord rec;
    extractdataout(name, rec);
    RunSettings settings;
    settings.eunit = "KCAL";
    settings.ntemp = 1;
    settings.templist = fixed("298", 72);
    settings.punit = "ATM ";
    settings.grainline = fixed("10    400     500     50000", 72);
    runpipeline(name, settings, rec.ezpe);
    note_frequencies(name, "");
  });
}

}  // namespace x2q
