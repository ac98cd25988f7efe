#pragma once
#include <string>
#include <vector>

#include "check/check_report.hpp"

namespace x2q {
// `x2quindarol --check`: the species named, or those of sorvantelic.cfg with
// their types when none are; temperatures and energy unit from the
// configuration when there is one. Writes the report (text or JSON) to
// standard output and nothing else but, with `diagram`, the network's energy
// diagram in that file; returns the exit status. `channels`: --channel.
int run_check(std::vector<CheckEntry> entries, bool json, bool composite,
              const std::vector<StatedChannel>& channels = {}, const std::string& diagram = "");
}  // namespace x2q
