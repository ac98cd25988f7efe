#include "analysis/symmetry/conformational_chirality.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>

#include "analysis/symmetry/symmetry.hpp"

namespace x2q {
namespace {

using Graph = std::vector<std::vector<int>>;

Eigen::Vector3d at(const std::vector<Atom>& atoms, int i) {
  const Atom& a = atoms[static_cast<std::size_t>(i)];
  return {a.x, a.y, a.z};
}

// Colours of the atoms as seen from `centre`: the element, refined by the
// multiset of neighbours' colours until the partition stops splitting. Two
// atoms bonded to the centre get the same colour when their branches are alike.
std::vector<int> colours_from(const std::vector<Atom>& atoms, const Graph& g, int centre) {
  const std::size_t n = atoms.size();
  std::vector<int> colour(n);
  for (std::size_t i = 0; i < n; ++i) colour[i] = atoms[i].atnum;
  colour[static_cast<std::size_t>(centre)] = -1;
  std::size_t classes = 0;
  for (std::size_t round = 0; round <= n; ++round) {
    std::map<std::pair<int, std::vector<int>>, int> number;
    std::vector<int> next(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::vector<int> around;
      for (int j : g[i]) around.push_back(colour[static_cast<std::size_t>(j)]);
      std::sort(around.begin(), around.end());
      const auto key = std::make_pair(colour[i], std::move(around));
      const auto it = number.emplace(key, static_cast<int>(number.size())).first;
      next[i] = it->second;
    }
    colour = std::move(next);
    if (number.size() == classes) break;
    classes = number.size();
  }
  return colour;
}

bool all_different(const std::vector<int>& colour, const std::vector<int>& which) {
  std::set<int> seen;
  for (int j : which)
    if (!seen.insert(colour[static_cast<std::size_t>(j)]).second) return false;
  return true;
}

// Distance of atom c from the plane through three of its neighbours, angstrom.
double out_of_plane(const std::vector<Atom>& atoms, int c, const std::vector<int>& nb) {
  const Eigen::Vector3d a = at(atoms, nb[0]), b = at(atoms, nb[1]), d = at(atoms, nb[2]);
  const Eigen::Vector3d normal = (b - a).cross(d - a);
  if (normal.norm() < 1e-9) return 0.0;
  return std::fabs((at(atoms, c) - a).dot(normal.normalized()));
}

bool linear_at(const std::vector<Atom>& atoms, int c, const std::vector<int>& nb) {
  const Eigen::Vector3d u = (at(atoms, nb[0]) - at(atoms, c)).normalized();
  const Eigen::Vector3d v = (at(atoms, nb[1]) - at(atoms, c)).normalized();
  return u.dot(v) < std::cos(170.0 * std::numbers::pi / 180.0);
}

bool pyramidal_stable(int z) { return z == 15 || z == 16 || z == 33 || z == 34 || z == 51 || z == 52; }

}  // namespace

std::vector<int> stereogenic_atoms(const std::vector<Atom>& atoms, const Graph& g) {
  const int n = static_cast<int>(atoms.size());
  if (g.size() != atoms.size()) throw std::invalid_argument("bond list does not have one entry per atom");
  for (const auto& nb : g)
    for (int j : nb)
      if (j < 0 || j >= n)
        throw std::invalid_argument("bond list names atom " + std::to_string(j + 1) + " of " + std::to_string(n));
  auto degree = [&](int i) { return static_cast<int>(g[static_cast<std::size_t>(i)].size()); };

  std::set<int> found;
  for (int c = 0; c < n; ++c) {
    const std::vector<int>& nb = g[static_cast<std::size_t>(c)];
    const bool tetra = degree(c) == 4 && out_of_plane(atoms, c, nb) > 0.2;
    const bool pyramid = degree(c) == 3 && pyramidal_stable(atoms[static_cast<std::size_t>(c)].atnum) &&
                         out_of_plane(atoms, c, nb) > 0.2;
    if ((tetra || pyramid) && all_different(colours_from(atoms, g, c), nb)) found.insert(c);
  }

  // Allene-type axes, walked from each three-coordinate end through linear
  // two-coordinate atoms; each axis is met from both ends, once kept.
  for (int e = 0; e < n; ++e) {
    if (degree(e) != 3) continue;
    for (int first : g[static_cast<std::size_t>(e)]) {
      std::vector<int> chain;
      int prev = e, cur = first;
      while (degree(cur) == 2 && linear_at(atoms, cur, g[static_cast<std::size_t>(cur)]) &&
             static_cast<int>(chain.size()) < n) {
        chain.push_back(cur);
        const auto& cn = g[static_cast<std::size_t>(cur)];
        const int next = cn[0] == prev ? cn[1] : cn[0];
        prev = cur;
        cur = next;
      }
      if (chain.empty() || chain.size() % 2 == 0 || degree(cur) != 3 || cur < e) continue;
      auto ends_differ = [&](int end, int inner) {
        std::vector<int> side;
        for (int j : g[static_cast<std::size_t>(end)])
          if (j != inner) side.push_back(j);
        return all_different(colours_from(atoms, g, end), side);
      };
      if (ends_differ(e, first) && ends_differ(cur, prev)) found.insert(chain[chain.size() / 2]);
    }
  }
  return {found.begin(), found.end()};
}

bool chiral_only_by_conformation(const std::vector<Atom>& atoms, const Graph& neighbours) {
  const std::vector<int> stereo = stereogenic_atoms(atoms, neighbours);
  return stereo.empty() && find_symmetry(atoms).chiral;
}

}  // namespace x2q
