#include "chem/hill_formula.hpp"

#include <algorithm>
#include <map>
#include <string_view>

#include "chem/atomtype.hpp"

namespace x2q {

std::string hill_formula(const std::vector<Atom>& atoms) {
  std::map<std::string, int> count;  // ordered by symbol: the alphabetical part
  for (const Atom& a : atoms) {
    std::string_view s = atomtype(a.atnum);
    if (s.front() == ' ') s.remove_prefix(1);
    ++count[std::string(s)];
  }
  std::string out;
  auto put = [&out](const std::string& sym, int n) {
    out += sym;
    if (n > 1) out += std::to_string(n);
  };
  const bool carbon = count.count("C") > 0;
  if (carbon) {
    put("C", count["C"]);
    count.erase("C");
    if (auto h = count.find("H"); h != count.end()) {
      put("H", h->second);
      count.erase(h);
    }
  }
  for (const auto& [sym, n] : count) put(sym, n);
  return out;
}

}  // namespace x2q
