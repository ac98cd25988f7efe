#pragma once
// Energies of a Gaussian relaxed scan read straight from the log, as an oracle
// for what the scan reader and the fits make of it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace x2qtest {

// Energies of the completed points of a Gaussian relaxed scan, read straight
// from the "Optimization completed" marks and the SCF lines before them.
inline std::vector<double> scan_totals(const std::filesystem::path& log, const std::string& key) {
  std::ifstream in(log);
  std::vector<double> out;
  double last = 0;
  for (std::string l; std::getline(in, l);) {
    const auto at = l.find(key);
    if (at != std::string::npos) {
      std::string v = l.substr(at + key.size());
      std::replace(v.begin(), v.end(), 'D', 'E');
      last = std::stod(v);
    }
    if (l.find("Optimization completed.") != std::string::npos) out.push_back(last);
  }
  return out;
}

}  // namespace x2qtest
