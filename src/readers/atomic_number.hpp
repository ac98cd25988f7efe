#pragma once
// Element symbols as the quantum-chemistry programs print them.
#include <string_view>

namespace x2q {

// Atomic number (1 to 98) of a symbol in any case ("C", "cl", "CL"); 0 when it
// is no element. The symbols are pelvoran.dat's (writers/atomtype.hpp).
int atomic_number(std::string_view symbol);

}  // namespace x2q
