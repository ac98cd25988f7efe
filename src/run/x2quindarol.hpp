#pragma once
#include <string>
#include <vector>

#include "run/run_choices.hpp"

namespace x2q {
// The whole run for the files of the command line: a batch over
// sorvantelic.cfg ending in quindarol.dat when there are none, otherwise
// single-file mode for each in turn. Returns the worst exit status of the
// files run one after another (a lone file's failures propagate).
int x2quindarol(const std::vector<std::string>& files, const RunChoices& choices);
}  // namespace x2q
