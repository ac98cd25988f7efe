#pragma once
#include <string_view>

#include "readers/records.hpp"

namespace x2q {
// Fills `rec` from the Gaussian output file named by `name` (blank-padded text;
// opened under its trimmed form). Stops the run when required data is missing.
void extractdataout(std::string_view name, SpeciesRecord& rec);
}  // namespace x2q
