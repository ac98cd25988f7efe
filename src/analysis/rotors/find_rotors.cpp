#include "analysis/rotors/find_rotors.hpp"

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include "analysis/bonds.hpp"
#include "chem/isotope_mass.hpp"

namespace x2q {
namespace {

using Vec = Eigen::Vector3d;

Vec pos(const std::vector<Atom>& atoms, int i) {
  const Atom& a = atoms.at(static_cast<std::size_t>(i));
  return {a.x, a.y, a.z};
}

// Usual number of bonds of the main-group elements met in organic molecules;
// 0 for the others, whose bonds are then taken as single.
int usual_valence(int z) {
  switch (z) {
    case 1:
    case 9:
    case 17:
    case 35:
    case 53:
      return 1;
    case 8:
    case 16:
    case 34:
    case 52:
      return 2;
    case 5:
    case 7:
    case 15:
    case 33:
      return 3;
    case 6:
    case 14:
    case 32:
    case 50:
      return 4;
    default:
      return 0;
  }
}

// Atoms reached from `from` without crossing the bond from-other.
std::vector<int> side_of(const std::vector<std::vector<int>>& adj, int from, int other) {
  std::vector<char> seen(adj.size(), 0);
  std::vector<int> side{from}, stack{from};
  seen[static_cast<std::size_t>(from)] = 1;
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    for (int j : adj[static_cast<std::size_t>(i)]) {
      if ((i == from && j == other) || seen[static_cast<std::size_t>(j)]) continue;
      seen[static_cast<std::size_t>(j)] = 1;
      side.push_back(j);
      stack.push_back(j);
    }
  }
  return side;
}

double angle_deg(const Vec& a, const Vec& vertex, const Vec& c) {
  const Vec u = a - vertex, v = c - vertex;
  return std::atan2(u.cross(v).norm(), u.dot(v)) * 180.0 / std::numbers::pi;
}

bool linear_at(const std::vector<Atom>& atoms, const std::vector<std::vector<int>>& adj, int i, int j) {
  for (int k : adj[static_cast<std::size_t>(i)])
    if (k != j && angle_deg(pos(atoms, k), pos(atoms, i), pos(atoms, j)) > kLinearAngle) return true;
  return false;
}

double side_mass(const std::vector<Atom>& atoms, const std::vector<int>& side) {
  double m = 0;
  for (int i : side) m += isotope_mass(atoms[static_cast<std::size_t>(i)].atnum);
  return m;
}

}  // namespace

int axial_symmetry_number(const std::vector<Atom>& atoms, const std::vector<int>& group, int a, int b, double tol) {
  const Vec origin = pos(atoms, a);
  const Vec u = (pos(atoms, b) - origin).normalized();
  // Each atom by its height along the axis and its offset from it.
  struct Placed {
    int z;
    Vec p;
    double h, rho;
    Vec w;
  };
  std::vector<Placed> g;
  for (int i : group) {
    const Vec p = pos(atoms, i) - origin;
    const double h = p.dot(u);
    const Vec w = p - h * u;
    g.push_back({atoms.at(static_cast<std::size_t>(i)).atnum, p, h, w.norm(), w});
  }
  // The atom farthest from the axis moves most under a rotation: the candidate
  // angles are those that carry it onto an atom of its element, height and offset.
  const auto ref = std::max_element(g.begin(), g.end(), [](const Placed& x, const Placed& y) { return x.rho < y.rho; });
  if (ref == g.end() || ref->rho <= tol) return 1;
  int count = 0;
  for (const Placed& q : g) {
    if (q.z != ref->z || std::fabs(q.h - ref->h) > tol || std::fabs(q.rho - ref->rho) > tol) continue;
    const double theta = std::atan2(ref->w.cross(q.w).dot(u), ref->w.dot(q.w));
    const Eigen::AngleAxisd turn(theta, u);
    std::vector<char> taken(g.size(), 0);
    bool maps = true;
    for (const Placed& x : g) {
      const Vec moved = turn * x.p;
      std::size_t hit = g.size();
      for (std::size_t k = 0; k < g.size(); ++k)
        if (!taken[k] && g[k].z == x.z && (g[k].p - moved).norm() <= tol) {
          hit = k;
          break;
        }
      if (hit == g.size()) {
        maps = false;
        break;
      }
      taken[hit] = 1;
    }
    if (maps) ++count;
  }
  return std::max(count, 1);
}

std::vector<Rotor> find_rotors(const std::vector<Atom>& atoms) { return find_rotors(atoms, bond_adjacency(atoms)); }

std::vector<Rotor> find_rotors(const std::vector<Atom>& atoms, const std::vector<std::vector<int>>& adj) {
  if (adj.size() != atoms.size()) throw std::invalid_argument("find_rotors: adjacency and geometry differ in size");
  std::vector<Rotor> rotors;
  const int n = static_cast<int>(atoms.size());
  for (int i = 0; i < n; ++i) {
    for (int j : adj[static_cast<std::size_t>(i)]) {
      if (j <= i) continue;
      const auto& ni = adj[static_cast<std::size_t>(i)];
      const auto& nj = adj[static_cast<std::size_t>(j)];
      if (ni.size() < 2 || nj.size() < 2) continue;
      if (linear_at(atoms, adj, i, j) || linear_at(atoms, adj, j, i)) continue;
      std::vector<int> side_i = side_of(adj, i, j);
      if (std::find(side_i.begin(), side_i.end(), j) != side_i.end()) continue;  // in a ring
      std::vector<int> side_j = side_of(adj, j, i);

      // Order from the length: Pauling's d(n) = d(1) - 0.6 log10(n) angstrom,
      // with d(1) the sum of the single-bond radii (carbon's sp3 radius, so a
      // plain sp3-sp2 C-C of 1.50 angstrom comes out near 1.1).
      const int zi = atoms[static_cast<std::size_t>(i)].atnum, zj = atoms[static_cast<std::size_t>(j)].atnum;
      const double d = (pos(atoms, i) - pos(atoms, j)).norm();
      const auto ri = covalent_radius(zi), rj = covalent_radius(zj);
      const double order = ri && rj ? std::pow(10.0, (*ri + *rj - d) / 0.6) : 1.0;
      const auto unsaturated = [](int z, std::size_t degree) {
        return degree < static_cast<std::size_t>(usual_valence(z));
      };
      const bool both_unsaturated = unsaturated(zi, ni.size()) && unsaturated(zj, nj.size());
      if (both_unsaturated && order >= kDoubleBondOrder) continue;

      // The top is the lighter side (then the one with fewer atoms, then the
      // side of the lower-numbered pivot).
      const double mi = side_mass(atoms, side_i), mj = side_mass(atoms, side_j);
      const bool top_is_i = mi < mj || (mi == mj && side_i.size() <= side_j.size());
      const int pt = top_is_i ? i : j, pf = top_is_i ? j : i;
      std::vector<int>& top = top_is_i ? side_i : side_j;
      std::vector<int>& frame = top_is_i ? side_j : side_i;

      Rotor r;
      r.pivots = {pt + 1, pf + 1};
      r.sigma = axial_symmetry_number(atoms, top, pt, pf);
      r.frame_sigma = axial_symmetry_number(atoms, frame, pt, pf);
      r.symmetry_number = std::lcm(r.sigma, r.frame_sigma);
      std::sort(top.begin(), top.end());
      for (int k : top) r.top.push_back(k + 1);
      r.bond_length = d;
      r.bond_order = order;
      r.partial_double = both_unsaturated || order >= kPartialDoubleOrder;
      r.partial_bond = order < kPartialBondOrder;
      rotors.push_back(std::move(r));
    }
  }
  return rotors;
}

}  // namespace x2q
