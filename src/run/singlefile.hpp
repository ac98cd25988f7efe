#pragma once
#include <string_view>

#include "run/run_choices.hpp"

namespace x2q {
// Processes one frequency-calculation output with fixed settings, the species itself
// being the energy reference. Writes no template.
void singlefile(std::string_view name, const RunChoices& choices);
}  // namespace x2q
