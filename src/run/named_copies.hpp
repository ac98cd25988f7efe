#pragma once
#include <string_view>

#include "companions/host_command.hpp"

namespace x2q {

// The copies that keep one species' companion files. The moments-of-inertia
// and density-of-states files go under the trimmed base name, the
// thermal-functions files under the name prefix as it stands. The report copy
// and the .therm copy are read back later, so they may not silently fail.
struct SpeciesCopies {
  HostCommand coords, coords_out, vibs, therm, therm_out;
};
SpeciesCopies species_copies(std::string_view name);

}  // namespace x2q
