#pragma once
// Records shared by the reader, the solver and the report writer.
#include <string>
#include <vector>

#include "common/failure.hpp"

namespace pelvoran {

struct Atom {
  std::string symbol;  // as the periodic table spells it: "C", "Cl"
  int z = 0;
  double mass = 0.0;                       // amu
  double x = 0.0, y = 0.0, z_coord = 0.0;  // angstrom
};

struct Molecule {
  std::string title;  // line 1 of the input, trailing blanks removed
  std::vector<Atom> atoms;
};

using suite::FileError;
using suite::InputError;

}  // namespace pelvoran
