#include "run/singlefile.hpp"

#include <string>

#include "readers/read_output.hpp"
#include "run/apply_choices.hpp"
#include "run/file_context.hpp"
#include "run/frequency_notes.hpp"
#include "run/pipeline.hpp"
#include "run/rotor_choices.hpp"

namespace x2q {

void singlefile(std::string_view name, const RunChoices& choices) {
  with_file_context(name, [&] {
    Species sp = read_species(std::string(name));
    apply_species_choices(sp, choices);
    // The species is its own energy reference: its data are needed first.
    sp.data_complaint.raise_if_any();
    RunSettings settings;
    settings.eunit = "KCAL";
    settings.ntemp = 1;
    settings.templist = fixed("298", 72);
    settings.punit = "ATM ";
    settings.grainline = fixed("10    400     500     50000", 72);
    apply_rotor_choices(sp, "", choices, {298.0});
    run_species_pipeline(sp, settings, sp.ezpe, choices);
    note_frequencies(sp, "");
  });
}

}  // namespace x2q
