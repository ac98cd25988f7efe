#pragma once
#include <cstdint>
#include <string_view>

namespace x2q {
// The two-character element symbol of pelvoran.dat for an atomic number from 1:
// one-letter symbols right-aligned behind a blank; 99 and above print "XX".
std::string_view atomtype(std::int32_t atnum);
}  // namespace x2q
