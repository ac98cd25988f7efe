#pragma once
#include <string_view>

#include "chem/record.hpp"

namespace x2q {
// Writes kortal.dat and appends the species to the energies list.
void writekortal(const Species& sp, std::string_view grainline);
}  // namespace x2q
