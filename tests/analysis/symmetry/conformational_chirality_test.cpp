// Chiral only by conformation: chiral geometries with and without a
// stereogenic centre or axis, bonds from a plain covalent-radius rule.
#include "analysis/symmetry/conformational_chirality.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "analysis/molecule_builders.hpp"
#include "analysis/symmetry/symmetry.hpp"

namespace {

using namespace symtest;

double covalent_radius(int z) {
  switch (z) {
    case 1:
      return 0.31;
    case 6:
      return 0.76;
    case 7:
      return 0.71;
    case 8:
      return 0.66;
    case 9:
      return 0.57;
    case 16:
      return 1.05;
    case 17:
      return 1.02;
    case 35:
      return 1.20;
    default:
      return 1.5;
  }
}

// Bonded when closer than the sum of covalent radii plus 0.4 angstrom.
std::vector<std::vector<int>> bonds(const Geometry& g) {
  std::vector<std::vector<int>> nb(g.size());
  for (std::size_t i = 0; i < g.size(); ++i)
    for (std::size_t j = i + 1; j < g.size(); ++j) {
      const double d = Vector3d(g[i].x - g[j].x, g[i].y - g[j].y, g[i].z - g[j].z).norm();
      if (d < covalent_radius(g[i].atnum) + covalent_radius(g[j].atnum) + 0.4) {
        nb[i].push_back(static_cast<int>(j));
        nb[j].push_back(static_cast<int>(i));
      }
    }
  return nb;
}

Vector3d pos(const x2q::Atom& a) { return {a.x, a.y, a.z}; }

// Directions of the two bonds left at a tetrahedral centre bonded to a and b.
std::vector<Vector3d> two_more(const Vector3d& c, const Vector3d& a, const Vector3d& b) {
  const Vector3d u = -((a - c).normalized() + (b - c).normalized()).normalized();
  const Vector3d w = (a - c).cross(b - c).normalized();
  const double t = 54.75 * std::numbers::pi / 180.0;
  return {std::cos(t) * u + std::sin(t) * w, std::cos(t) * u - std::sin(t) * w};
}
// The three bonds left at a tetrahedral centre bonded to a, one of them
// anti to `ref` about the a-c bond.
std::vector<Vector3d> three_more(const Vector3d& c, const Vector3d& a, const Vector3d& ref) {
  const Vector3d axis = (c - a).normalized();
  Vector3d perp = (a - ref) - (a - ref).dot(axis) * axis;
  perp.normalize();
  std::vector<Vector3d> out;
  const double t = (180.0 - 109.47) * std::numbers::pi / 180.0;
  for (double turn_deg : {0.0, 120.0, 240.0})
    out.push_back(std::cos(t) * axis + std::sin(t) * (turn(axis, turn_deg) * perp));
  return out;
}
void add_methyl_h(Geometry& g, const Vector3d& c, const Vector3d& a, const Vector3d& ref) {
  for (const Vector3d& d : three_more(c, a, ref)) g.push_back(atom(1, c + 1.09 * d));
}

// Half of a C2 molecule and its image by a half turn about z.
Geometry with_half_turn(const Geometry& half) {
  Geometry g = half;
  for (const auto& a : half) g.push_back(atom(a.atnum, turn({0, 0, 1}, 180) * pos(a)));
  return g;
}

// Butane CH3-CH2-CH2-CH3 with the C-C-C-C dihedral 180 - 2 phi.
Geometry butane(double phi_deg) {
  const double phi = phi_deg * std::numbers::pi / 180.0, a = 68.0 * std::numbers::pi / 180.0;
  const Vector3d c2(0.765, 0, 0), c3(-0.765, 0, 0);
  const Vector3d c1 = c2 + 1.53 * Vector3d(std::cos(a), std::sin(a) * std::cos(phi), std::sin(a) * std::sin(phi));
  Geometry half{atom(6, c1), atom(6, c2)};
  for (const Vector3d& d : two_more(c2, c1, c3)) half.push_back(atom(1, c2 + 1.09 * d));
  add_methyl_h(half, c1, c2, c3);
  return with_half_turn(half);
}

// N2H4 gauche: each NH2 pyramidal, turned about the N-N bond.
Geometry hydrazine() {
  const Vector3d n(0.72, 0, 0.3);
  Geometry half{atom(7, n)};
  const Vector3d other = turn({0, 0, 1}, 180) * n;
  for (double t : {25.0, 135.0}) {
    const Vector3d axis = (n - other).normalized();
    Vector3d d = Vector3d(0, 0, 1) - Vector3d(0, 0, 1).dot(axis) * axis;
    d = turn(axis, t) * d.normalized();
    half.push_back(atom(1, n + 1.02 * (0.34 * axis + 0.94 * d)));
  }
  return with_half_turn(half);
}

// Penta-2,3-diene, CH3-CH=C=CH-CH3: the allene ends turned 90 degrees apart.
Geometry dimethylallene() {
  Geometry g{atom(6, {0, 0, 0})};
  for (double side : {1.0, -1.0}) {
    const Vector3d end(0, 0, side * 1.31);
    const Vector3d across = side > 0 ? Vector3d(1, 0, 0) : Vector3d(0, 1, 0);
    const Vector3d out(0, 0, side);
    g.push_back(atom(6, end));
    g.push_back(atom(1, end + 1.08 * (0.5 * out + 0.866 * across)));
    const Vector3d methyl = end + 1.50 * (0.5 * out - 0.866 * across);
    g.push_back(atom(6, methyl));
    add_methyl_h(g, methyl, end, Vector3d(0, 0, 0));
  }
  return g;
}

// CH3-S(=O)-Cl, pyramidal at S.
Geometry methanesulfinyl_chloride() {
  const Vector3d s(0, 0, 0), o(1.48, 0, 0.35), cl(-0.5, 1.95, 0.45), c(-0.6, -1.55, 0.5);
  Geometry g{atom(16, s), atom(8, o), atom(17, cl), atom(6, c)};
  add_methyl_h(g, c, s, o);
  return g;
}

// NHFCl: pyramidal N with three different neighbours.
Geometry nhfcl() {
  return {atom(7, {0, 0, 0}), atom(1, {1.01, 0, 0.3}), atom(9, {-0.4, 1.3, 0.4}), atom(17, {-0.6, -1.6, 0.5})};
}

Geometry chfclbr() {
  return {atom(6, {0, 0, 0}), atom(1, 1.09 / std::sqrt(3.0) * Vector3d(1, 1, 1)),
          atom(9, 1.35 / std::sqrt(3.0) * Vector3d(1, -1, -1)), atom(17, 1.76 / std::sqrt(3.0) * Vector3d(-1, 1, -1)),
          atom(35, 1.93 / std::sqrt(3.0) * Vector3d(-1, -1, 1))};
}

Geometry h2o2() {
  const Vector3d o(0.7375, 0, 0);
  const Vector3d h = o + 0.97 * Vector3d(0.17, 0.6, -0.78).normalized();
  return with_half_turn({atom(8, turn({1, 0, 0}, 90) * o), atom(1, turn({1, 0, 0}, 90) * h)});
}

Geometry h2o() { return {atom(8, {0, 0, 0}), atom(1, {0.757, 0, 0.587}), atom(1, {-0.757, 0, 0.587})}; }

struct Case {
  const char* name;
  std::function<Geometry()> build;
  bool chiral;              // from the geometry
  std::size_t stereogenic;  // how many stereogenic atoms
  bool by_conformation;
};

const Case kCases[] = {
    {"H2O2", h2o2, true, 0, true},
    {"N2H4 gauche", hydrazine, true, 0, true},
    {"butane gauche", [] { return butane(57.5); }, true, 0, true},
    {"butane anti", [] { return butane(0.0); }, false, 0, false},
    {"CHFClBr", chfclbr, true, 1, false},
    {"penta-2,3-diene", dimethylallene, true, 1, false},
    {"CH3S(O)Cl", methanesulfinyl_chloride, true, 1, false},
    {"NHFCl", nhfcl, true, 0, true},  // N inverts: no lasting configuration
    {"H2O", h2o, false, 0, false},
};

TEST(ConformationalChirality, ChiralMoleculesWithAndWithoutStereogenicCentres) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Geometry g = c.build();
    const auto nb = bonds(g);
    EXPECT_EQ(x2q::find_symmetry(g).chiral, c.chiral) << x2q::find_symmetry(g).point_group;
    EXPECT_EQ(x2q::stereogenic_atoms(g, nb).size(), c.stereogenic);
    EXPECT_EQ(x2q::chiral_only_by_conformation(g, nb), c.by_conformation);
  }
  // The allene's axis is named by its middle atom; CHFClBr's centre is C.
  EXPECT_EQ(x2q::stereogenic_atoms(dimethylallene(), bonds(dimethylallene())), std::vector<int>{0});
  EXPECT_EQ(x2q::stereogenic_atoms(chfclbr(), bonds(chfclbr())), std::vector<int>{0});
}

TEST(ConformationalChirality, RefusesABondListThatDoesNotFit) {
  const Geometry g = h2o2();
  EXPECT_THROW(x2q::chiral_only_by_conformation(g, {{1}, {0}}), std::invalid_argument);
  EXPECT_THROW(x2q::chiral_only_by_conformation(g, {{1}, {0, 4}, {0}, {1}}), std::invalid_argument);
}

}  // namespace
