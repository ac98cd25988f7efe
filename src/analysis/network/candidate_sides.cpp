#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "analysis/bonds.hpp"
#include "analysis/network/network.hpp"
#include "analysis/rotors/find_rotors.hpp"

namespace x2q {

namespace {

using Graph = std::vector<std::vector<int>>;
using Bond = std::pair<int, int>;

// More partial bonds than this are not split every way (2^(k-1) splits).
constexpr std::size_t kMaxPartialBonds = 10;

double distance(const Atom& a, const Atom& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Pauling's d(n) = d(1) - 0.6 log10 n, with d(1) the sum of the covalent radii.
double order_from_length(const Atom& a, const Atom& b) {
  const double r = *covalent_radius(a.atnum) + *covalent_radius(b.atnum);
  return std::pow(10.0, (r - distance(a, b)) / 0.6);
}

std::vector<int> components(const Graph& g) {
  std::vector<int> comp(g.size(), -1);
  int next = 0;
  for (std::size_t s = 0; s < g.size(); ++s) {
    if (comp[s] >= 0) continue;
    std::vector<int> stack{static_cast<int>(s)};
    comp[s] = next;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      for (int j : g[static_cast<std::size_t>(i)])
        if (comp[static_cast<std::size_t>(j)] < 0) {
          comp[static_cast<std::size_t>(j)] = next;
          stack.push_back(j);
        }
    }
    ++next;
  }
  return comp;
}

void link(Graph& g, int i, int j) {
  g[static_cast<std::size_t>(i)].push_back(j);
  g[static_cast<std::size_t>(j)].push_back(i);
}

// The fragments of `atoms` bonded by `g` less the bonds `cut`.
std::vector<Fragment> fragments(const std::vector<Atom>& atoms, const Graph& g, const std::vector<Bond>& cut) {
  Graph kept(g.size());
  for (std::size_t i = 0; i < g.size(); ++i)
    for (int j : g[i]) {
      const Bond b{std::min(static_cast<int>(i), j), std::max(static_cast<int>(i), j)};
      if (std::find(cut.begin(), cut.end(), b) == cut.end()) kept[i].push_back(j);
    }
  const std::vector<int> comp = components(kept);
  const int count = comp.empty() ? 0 : *std::max_element(comp.begin(), comp.end()) + 1;
  std::vector<Fragment> out(static_cast<std::size_t>(count));
  std::vector<int> local(atoms.size());
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    Fragment& f = out[static_cast<std::size_t>(comp[i])];
    local[i] = static_cast<int>(f.atoms.size());
    f.atoms.push_back(atoms[i]);
  }
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    Fragment& f = out[static_cast<std::size_t>(comp[i])];
    f.bonds.resize(f.atoms.size());
    for (int j : kept[i]) f.bonds[static_cast<std::size_t>(local[i])].push_back(local[static_cast<std::size_t>(j)]);
  }
  return out;
}

}  // namespace

std::vector<SidePair> candidate_sides(const std::vector<Atom>& atoms) {
  if (atoms.size() < 2) return {};
  Graph g = bond_adjacency(atoms);
  std::vector<Bond> partial;
  for (std::size_t i = 0; i < g.size(); ++i)
    for (int j : g[i])
      if (static_cast<int>(i) < j &&
          order_from_length(atoms[i], atoms[static_cast<std::size_t>(j)]) < kPartialBondOrder)
        partial.emplace_back(static_cast<int>(i), j);
  // A TS in pieces under the plain test (H + C2H4 at 2 A) is held together by
  // its closest contacts: those are the bonds forming.
  for (std::vector<int> comp = components(g); *std::max_element(comp.begin(), comp.end()) > 0; comp = components(g)) {
    double best = std::numeric_limits<double>::infinity();
    Bond contact{-1, -1};
    for (std::size_t i = 0; i < atoms.size(); ++i)
      for (std::size_t j = i + 1; j < atoms.size(); ++j) {
        if (comp[i] == comp[j]) continue;
        const double excess =
            distance(atoms[i], atoms[j]) - *covalent_radius(atoms[i].atnum) - *covalent_radius(atoms[j].atnum);
        if (excess < best) {
          best = excess;
          contact = {static_cast<int>(i), static_cast<int>(j)};
        }
      }
    link(g, contact.first, contact.second);
    partial.push_back(contact);
  }
  if (partial.empty() || partial.size() > kMaxPartialBonds) return {};
  // Each split {S1, S2} of the partial bonds: one side keeps S1 and breaks S2,
  // the other the reverse. S1 holds the last bond, so each split comes once.
  const std::size_t k = partial.size();
  std::vector<SidePair> out;
  for (unsigned mask = 1u << (k - 1); mask < (1u << k); ++mask) {
    std::vector<Bond> s1, s2;
    for (std::size_t b = 0; b < k; ++b) ((mask >> b) & 1u ? s1 : s2).push_back(partial[b]);
    out.push_back({{fragments(atoms, g, s2), fragments(atoms, g, s1)}});
  }
  return out;
}

}  // namespace x2q
