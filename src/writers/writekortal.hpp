#pragma once
#include <string_view>

namespace x2q {
// Writes kortal.dat and appends the species to the energies list.
void writekortal(std::string_view name, std::string_view grainline);
}  // namespace x2q
