#include <algorithm>
#include <map>

#include "analysis/network/network.hpp"

namespace x2q {

bool same_bond_graph(const std::vector<Atom>& a, const std::vector<std::vector<int>>& ga, const std::vector<Atom>& b,
                     const std::vector<std::vector<int>>& gb) {
  if (a.size() != b.size()) return false;
  // Both graphs refined together, so that a colour means the same in each.
  const std::size_t na = a.size(), n = na + b.size();
  std::vector<int> colour(n);
  for (std::size_t i = 0; i < n; ++i) colour[i] = i < na ? a[i].atnum : b[i - na].atnum;
  const auto neighbours = [&](std::size_t i) -> std::vector<int> {
    std::vector<int> out;
    if (i < na)
      for (int j : ga[i]) out.push_back(colour[static_cast<std::size_t>(j)]);
    else
      for (int j : gb[i - na]) out.push_back(colour[na + static_cast<std::size_t>(j)]);
    std::sort(out.begin(), out.end());
    return out;
  };
  const auto histograms_equal = [&] {
    std::vector<int> ca(colour.begin(), colour.begin() + static_cast<long>(na));
    std::vector<int> cb(colour.begin() + static_cast<long>(na), colour.end());
    std::sort(ca.begin(), ca.end());
    std::sort(cb.begin(), cb.end());
    return ca == cb;
  };
  std::size_t classes = 0;
  for (std::size_t round = 0; round <= n; ++round) {
    if (!histograms_equal()) return false;
    std::map<std::pair<int, std::vector<int>>, int> number;
    std::vector<int> next(n);
    for (std::size_t i = 0; i < n; ++i)
      next[i] = number.emplace(std::make_pair(colour[i], neighbours(i)), static_cast<int>(number.size())).first->second;
    colour = std::move(next);
    if (number.size() == classes) break;
    classes = number.size();
  }
  return histograms_equal();
}

}  // namespace x2q
