#pragma once
// Idealised geometries for the symmetry tests, built so that their point
// group is known by construction: textbook molecules, and orbits of general
// points under a group of matrices (a general point's orbit has exactly that
// group's symmetry when two or more unrelated orbits are combined).
#include <Eigen/Dense>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "chem/record.hpp"

namespace symtest {

using Eigen::Matrix3d;
using Eigen::Vector3d;
using Geometry = std::vector<x2q::Atom>;

inline constexpr double kPhi = std::numbers::phi;

inline x2q::Atom atom(int z, const Vector3d& p) { return {z, p.x(), p.y(), p.z()}; }

inline Matrix3d turn(const Vector3d& axis, double degrees) {
  return Eigen::AngleAxisd(degrees * std::numbers::pi / 180.0, axis.normalized()).toRotationMatrix();
}
inline Matrix3d mirror(const Vector3d& normal) {
  const Vector3d u = normal.normalized();
  return Matrix3d::Identity() - 2.0 * u * u.transpose();
}

// Every product of the generators (a finite group; stops past 240 elements).
inline std::vector<Matrix3d> group_of(const std::vector<Matrix3d>& generators) {
  std::vector<Matrix3d> g{Matrix3d::Identity()};
  auto known = [&](const Matrix3d& m) {
    for (const Matrix3d& h : g)
      if ((h - m).norm() < 1e-8) return true;
    return false;
  };
  for (std::size_t i = 0; i < g.size(); ++i)
    for (const Matrix3d& s : generators) {
      const Matrix3d m = s * g[i];
      if (!known(m)) g.push_back(m);
      if (g.size() > 240) throw std::logic_error("generators of an infinite group");
    }
  return g;
}

// The distinct images of p under the group, as atoms of element z.
inline void add_orbit(Geometry& geo, int z, const std::vector<Matrix3d>& group, const Vector3d& p) {
  std::vector<Vector3d> seen;
  for (const Matrix3d& m : group) {
    const Vector3d q = m * p;
    bool dup = false;
    for (const Vector3d& s : seen) dup = dup || (s - q).norm() < 1e-8;
    if (dup) continue;
    seen.push_back(q);
    geo.push_back(atom(z, q));
  }
}

inline Vector3d polar(double r, double degrees, double z) {
  const double t = degrees * std::numbers::pi / 180.0;
  return {r * std::cos(t), r * std::sin(t), z};
}

// Every cyclic permutation of every choice of signs of the points (a zero
// taking one sign only), scaled: the vertex sets of the icosahedral solids.
inline std::vector<Vector3d> signed_cyclic_permutations(const std::vector<Vector3d>& base, double scale) {
  std::vector<Vector3d> out;
  for (const Vector3d& b : base)
    for (int sx : {1, -1})
      for (int sy : {1, -1})
        for (int sz : {1, -1}) {
          if ((b.x() == 0 && sx < 0) || (b.y() == 0 && sy < 0) || (b.z() == 0 && sz < 0)) continue;
          const Vector3d v(sx * b.x(), sy * b.y(), sz * b.z());
          for (int c = 0; c < 3; ++c) out.push_back(scale * Vector3d(v[c], v[(c + 1) % 3], v[(c + 2) % 3]));
        }
  return out;
}

// The 60 vertices of a truncated icosahedron with edges of length `edge`:
// cyclic permutations of (0, +-1, +-3phi), (+-1, +-(2+phi), +-2phi),
// (+-phi, +-2, +-(2phi+1)), which have edges of length 2.
inline std::vector<Vector3d> truncated_icosahedron(double edge) {
  return signed_cyclic_permutations({{0, 1, 3 * kPhi}, {1, 2 + kPhi, 2 * kPhi}, {kPhi, 2, 2 * kPhi + 1}}, edge / 2.0);
}

// The 30 vertices of an icosidodecahedron, the edge midpoints of the
// icosahedron (0, +-1, +-phi), whose truncation is the solid above: cyclic
// permutations of (0, 0, +-phi) and (+-1/2, +-phi^2/2, +-phi/2), scaled. (The
// other order, (1/2, phi/2, phi^2/2), is the mirror image: with a truncated
// icosahedron it leaves only Th.)
inline std::vector<Vector3d> icosidodecahedron(double scale) {
  return signed_cyclic_permutations({{0, 0, kPhi}, {0.5, kPhi * kPhi / 2, kPhi / 2}}, scale);
}

// Rotations of the icosahedron whose vertices are the cyclic permutations of
// (0, +-1, +-phi): a fivefold axis through (0, 1, phi), a threefold one along (1, 1, 1).
inline std::vector<Matrix3d> icosahedral_rotations() {
  return group_of({turn({0, 1, kPhi}, 72), turn({1, 1, 1}, 120)});
}
inline std::vector<Matrix3d> octahedral_rotations() { return group_of({turn({0, 0, 1}, 90), turn({1, 1, 1}, 120)}); }
inline std::vector<Matrix3d> tetrahedral_rotations() { return group_of({turn({0, 0, 1}, 180), turn({1, 1, 1}, 120)}); }

// All-trans n-alkane CnH2n+2, carbons in the xy plane; the end hydrogens are
// placed roughly, so only that plane is left: Cs.
inline Geometry alkane(int n) {
  Geometry g;
  const double dx = 1.26, dy = 0.44;
  for (int i = 0; i < n; ++i) {
    const double s = (i % 2 == 0) ? 1.0 : -1.0;
    const Vector3d c(i * dx, s * dy, 0);
    g.push_back(atom(6, c));
    g.push_back(atom(1, c + Vector3d(0, s * 0.63, 0.89)));
    g.push_back(atom(1, c + Vector3d(0, s * 0.63, -0.89)));
  }
  g.push_back(atom(1, Vector3d(-1.03, 0.44, 0) + Vector3d(0, 0.2, 0)));
  g.push_back(atom(1, Vector3d(n * dx - 0.23, (n % 2 == 0 ? 1 : -1) * 0.64, 0)));
  return g;
}

}  // namespace symtest
