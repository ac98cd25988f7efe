#pragma once
// What a Gaussian log prints, read straight from its lines (not through the
// converter's reader): the independent side of tests that check our numbers.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_text.hpp"

namespace x2qtest {

// What a log prints: the E+ZPE line, the CBS-QB3 0 K energy, Gaussian's
// rotational symmetry number (none for an atom).
struct Printed {
  double ezpe = 0;
  std::optional<double> cbs0;
  std::optional<int> symnum;
};

inline Printed printed(const std::filesystem::path& log) {
  std::ifstream in(log);
  Printed p;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind(" Sum of electronic and zero-point Energies=", 0) == 0) p.ezpe = std::stod(words(l).at(6));
    if (const auto at = l.find("CBS-QB3 (0 K)="); at != std::string::npos) p.cbs0 = std::stod(l.substr(at + 14));
    if (l.rfind(" Rotational symmetry number", 0) == 0) p.symnum = std::stoi(words(l).at(3));
  }
  return p;
}

}  // namespace x2qtest
