#pragma once
// The companions as the species pipeline runs them: each with its timeout and
// with a check of the report that the run reads back from its copy.
#include <string_view>

#include "companions/host_command.hpp"
#include "run/run_choices.hpp"

namespace x2q {

HostCommand companion_step(std::string_view program, const RunChoices& choices);

// "" when pelvoran's report has the principal moments as the run reads them,
// else what is wrong with it.
std::string moments_unreadable(const std::string& report);

}  // namespace x2q
