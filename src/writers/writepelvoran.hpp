#pragma once
#include "chem/record.hpp"

namespace x2q {
// Writes pelvoran.dat from the species' geometry. Raises the species'
// geometry complaint where the log used to fail: before the file when no
// geometry was read, after it when the geometry stands (a log that is no
// frequency calculation).
void writepelvoran(const Species& sp);
}  // namespace x2q
