#pragma once
#include <string>
#include <vector>

#include "check/check_report.hpp"
#include "run/run_choices.hpp"

namespace x2q {
// `x2quindarol --check`: the species named, or those of sorvantelic.cfg with
// their types when none are; temperatures and energy unit from the
// configuration when there is one. Writes the report (text or JSON) to
// standard output and nothing else; returns the exit status. Of the run's
// choices it takes the energy ones: the report says what they would give.
int run_check(std::vector<CheckEntry> entries, bool json, const RunChoices& choices);
}  // namespace x2q
