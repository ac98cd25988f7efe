#pragma once
#include "chem/species.hpp"
#include "run/run_choices.hpp"
#include "run/species_name.hpp"

namespace x2q {
// Steps from writepelvoran to the last copy, for one species read already.
void run_species_pipeline(const Species& sp, const RunSettings& settings, double eref, const RunChoices& choices);
}  // namespace x2q
