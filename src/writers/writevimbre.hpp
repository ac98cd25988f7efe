#pragma once
#include <cstdint>
#include <string_view>

namespace x2q {
// Writes vimbre.dat. `eref` in hartree.
void writevimbre(std::string_view name, double eref, std::string_view eunit, std::int32_t ntemp,
                 std::string_view templist, std::string_view punit);
}  // namespace x2q
