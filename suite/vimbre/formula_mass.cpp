#include <cctype>
#include <string>

#include "common/physics.hpp"
#include "vimbre/vimbre.hpp"

namespace vimbre {

// Element symbols with counts (C2H5, C10H10, H2N, O2, H). A trailing
// parenthesised annotation, such as the charge or multiplicity that Gaussian
// prints after a formula, or what is left of one, does not enter the mass.
bool formula_mass(const std::string& formula, double& mass) {
  std::string f = formula.substr(0, formula.find('('));
  if (f.empty()) return false;
  double total = 0;
  std::size_t i = 0;
  auto upper = [&](std::size_t k) { return k < f.size() && std::isupper(static_cast<unsigned char>(f[k])); };
  auto lower = [&](std::size_t k) { return k < f.size() && std::islower(static_cast<unsigned char>(f[k])); };
  auto digit = [&](std::size_t k) { return k < f.size() && std::isdigit(static_cast<unsigned char>(f[k])); };
  while (i < f.size()) {
    if (!upper(i)) return false;
    std::size_t len = lower(i + 1) ? 2 : 1;
    auto z = suite::atomic_number(std::string_view(f).substr(i, len));
    if (!z) return false;
    auto m = suite::isotope_mass(*z);
    if (!m) return false;
    i += len;
    long count = 1;
    if (digit(i)) {
      count = 0;
      while (digit(i)) {
        count = count * 10 + (f[i] - '0');
        if (count > 1000000) return false;
        ++i;
      }
      if (count == 0) return false;
    }
    total += static_cast<double>(count) * *m;
  }
  mass = total;
  return true;
}

}  // namespace vimbre
