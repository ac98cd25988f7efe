#pragma once
#include <vector>

#include "check/check_report.hpp"

namespace x2q {
// `x2quindarol --check`: the species named, or those of sorvantelic.cfg with
// their types when none are; temperatures and energy unit from the
// configuration when there is one. Writes the report (text or JSON) to
// standard output and nothing else; returns the exit status.
int run_check(std::vector<CheckEntry> entries, bool json, bool composite);
}  // namespace x2q
