#pragma once
#include <string_view>

#include "driver/runsettings.hpp"

namespace x2q {
// Steps from writepelvoran to the last copy, for one species.
void runpipeline(std::string_view name, const RunSettings& settings, double eref);
}  // namespace x2q
