#pragma once
// Element symbols as the quantum-chemistry programs print them.
#include <string_view>

namespace x2q {

// Atomic number (1 to 98) of a symbol in any case ("C", "cl", "CL"); 0 when it
// is no element. The symbols are pelvoran.dat's (chem/atomtype.hpp).
int atomic_number(std::string_view symbol);
// The element of an atom label: its first two letters as a symbol, else its
// first ("C", "CL", "Cl2", "H1", "C_a"); 0 when neither is an element.
int element_of_label(std::string_view label);

}  // namespace x2q
