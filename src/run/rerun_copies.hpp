#pragma once
// A rerun on the kept copies: the modeller edits a species' .vibs or .therm
// (a rotor added, a level changed) and has kortal and vimbre run on them as
// they stand, without the logs rebuilding them.
#include <string_view>

#include "run/run_choices.hpp"

namespace x2q {

// The command that reruns a batch on its edited copies, for the closing note.
inline constexpr std::string_view kRerunCommand = "x2quindarol --from-copies";

// Runs kortal on the species' .vibs copy and vimbre on its .therm copy, as
// they stand, and keeps vimbre's report as the .therm.out copy. Stops, naming
// the copy, when one is missing (the species was never run).
void rerun_from_copies(std::string_view name, const RunChoices& choices);

}  // namespace x2q
