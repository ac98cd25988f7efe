#pragma once
// Whether two species come from the same level of theory: programs spell a
// level in their own letter case (B3LYP/STO-3G, b3lyp/sto-3g).
#include <algorithm>
#include <cctype>
#include <string_view>

namespace x2q {
inline bool same_level_of_theory(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}
}  // namespace x2q
