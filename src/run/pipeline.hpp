#pragma once
#include "chem/record.hpp"
#include "run/entry_name.hpp"
#include "run/run_choices.hpp"

namespace x2q {
// Steps from writepelvoran to the last copy, for one species read already.
void run_species_pipeline(const Species& sp, const RunSettings& settings, double eref, const RunChoices& choices);
}  // namespace x2q
