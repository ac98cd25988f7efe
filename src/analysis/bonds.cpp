#include "analysis/bonds.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace x2q {
namespace {

double radius_or_throw(int z) {
  const auto r = covalent_radius(z);
  if (!r) throw std::out_of_range("no covalent radius for atomic number " + std::to_string(z));
  return *r;
}

}  // namespace

bool bonded(int za, int zb, double d) { return d < radius_or_throw(za) + radius_or_throw(zb) + kBondTolerance; }

std::vector<std::vector<int>> bond_adjacency(const std::vector<Atom>& atoms) {
  const int n = static_cast<int>(atoms.size());
  std::vector<double> r(atoms.size());
  for (int i = 0; i < n; ++i)
    r[static_cast<std::size_t>(i)] = radius_or_throw(atoms[static_cast<std::size_t>(i)].atnum);
  std::vector<std::vector<int>> adj(atoms.size());
  for (int i = 0; i < n; ++i) {
    const Atom& a = atoms[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < n; ++j) {
      const Atom& b = atoms[static_cast<std::size_t>(j)];
      const double d = std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
      if (d < r[static_cast<std::size_t>(i)] + r[static_cast<std::size_t>(j)] + kBondTolerance) {
        adj[static_cast<std::size_t>(i)].push_back(j);
        adj[static_cast<std::size_t>(j)].push_back(i);
      }
    }
  }
  return adj;
}

}  // namespace x2q
