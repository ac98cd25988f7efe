#include <cstdlib>
#include <sstream>

#include "vimbre/readthermtable.hpp"

namespace vimbre {

namespace {
constexpr const char* kTitle = "T(K)  Cp  S  H(T)-H(0)";
constexpr const char* kEnergy = " Relative energy:";

bool numbers(const std::string& line, std::vector<double>& v) {
  std::istringstream in(line);
  std::string tok;
  v.clear();
  while (in >> tok) {
    char* end = nullptr;
    double x = std::strtod(tok.c_str(), &end);
    if (end != tok.c_str() + tok.size()) return false;
    v.push_back(x);
  }
  return !v.empty();
}
}  // namespace

std::vector<ThermTable> read_therm_table(const std::string& text) {
  std::vector<ThermTable> tables;
  std::istringstream in(text);
  std::string line;
  double energy = 0;
  ThermTable* open = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(kEnergy, 0) == 0) {
      energy = std::strtod(line.c_str() + std::string(kEnergy).size(), nullptr);
      open = nullptr;
    } else if (line.rfind(kTitle, 0) == 0) {
      tables.push_back({energy, {}});
      // A later push_back may move the tables, but open is set anew right after it and so never
      // dangles.
      open = &tables.back();
    } else if (open) {
      std::vector<double> v;
      if (!numbers(line, v) || v.size() < 4) {
        open = nullptr;
        continue;
      }
      ThermRow r;
      r.temperature = v[0];
      r.cp = v[1];
      r.s = v[2];
      r.h = v[3];
      // The fifth column is optional; without it g keeps the value ThermRow starts with.
      if (v.size() > 4) r.g = v[4];
      open->rows.push_back(r);
    }
  }
  return tables;
}

}  // namespace vimbre
