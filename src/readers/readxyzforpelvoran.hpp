#pragma once
#include "readers/records.hpp"
#include "textio/textfile.hpp"

namespace x2q {
// Reads the next orientation table of the open Gaussian file into `atoms`.
void readxyzforpelvoran(TextFile& log, AtomTable& atoms);
}  // namespace x2q
