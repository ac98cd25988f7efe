#pragma once
// The programs and levels of theory met across a batch: relative energies of
// species from different levels are not comparable, so a batch and the check
// say when they differ.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace x2q {

// Whether two levels of theory are the same: programs spell a level in their
// own letter case (B3LYP/STO-3G, b3lyp/sto-3g).
inline bool same_level_of_theory(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

struct Origins {
  std::vector<std::string> programs, levels;  // as met, each once

  void add(const std::string& program, const std::string& level) {
    if (std::find(programs.begin(), programs.end(), program) == programs.end()) programs.push_back(program);
    const auto same = [&level](const std::string& l) { return same_level_of_theory(l, level); };
    if (!level.empty() && std::none_of(levels.begin(), levels.end(), same)) levels.push_back(level);
  }
  static std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
  }
  // "" when the species share one level.
  std::string levels_differ() const {
    if (levels.size() < 2) return {};
    return "the species were computed at different levels of theory (" + joined(levels) +
           "): their relative energies are not comparable";
  }
};

}  // namespace x2q
