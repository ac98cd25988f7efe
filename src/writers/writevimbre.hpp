#pragma once
#include <cstdint>
#include <string_view>

#include "chem/record.hpp"

namespace x2q {
// Writes vimbre.dat. `eref` in hartree.
void writevimbre(const Species& sp, double eref, std::string_view eunit, std::int32_t ntemp, std::string_view templist,
                 std::string_view punit);
}  // namespace x2q
