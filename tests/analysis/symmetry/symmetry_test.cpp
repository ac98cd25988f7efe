// Point group, symmetry number and chirality of molecules whose answer is
// known by construction or from the textbooks.
#include "analysis/symmetry/symmetry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

#include "analysis/molecule_builders.hpp"

namespace {

using namespace symtest;
using x2q::OperationKind;

// ---- textbook molecules, idealised (angstrom) ----

Geometry h2() { return {atom(1, {0, 0, 0.37}), atom(1, {0, 0, -0.37})}; }
Geometry hcn() { return {atom(1, {0, 0, -1.066}), atom(6, {0, 0, 0}), atom(7, {0, 0, 1.156})}; }
Geometry h2o() { return {atom(8, {0, 0, 0}), atom(1, {0.757, 0, 0.587}), atom(1, {-0.757, 0, 0.587})}; }
Geometry nh3() {
  Geometry g{atom(7, {0, 0, 0.1})};
  for (double t : {0.0, 120.0, 240.0}) g.push_back(atom(1, polar(0.94, t, -0.28)));
  return g;
}
Geometry ch4() {
  Geometry g{atom(6, {0, 0, 0})};
  for (const Vector3d& v : {Vector3d(1, 1, 1), Vector3d(1, -1, -1), Vector3d(-1, 1, -1), Vector3d(-1, -1, 1)})
    g.push_back(atom(1, 0.629 * v));
  return g;
}
Geometry c2h4() {
  Geometry g{atom(6, {0.667, 0, 0}), atom(6, {-0.667, 0, 0})};
  for (double sx : {1.0, -1.0})
    for (double sy : {1.0, -1.0}) g.push_back(atom(1, {sx * 1.232, sy * 0.924, 0}));
  return g;
}
Geometry ethane(bool staggered) {
  Geometry g{atom(6, {0, 0, 0.765}), atom(6, {0, 0, -0.765})};
  for (double t : {0.0, 120.0, 240.0}) {
    g.push_back(atom(1, polar(1.02, t, 1.16)));
    g.push_back(atom(1, polar(1.02, t + (staggered ? 60.0 : 0.0), -1.16)));
  }
  return g;
}
Geometry benzene() {
  Geometry g;
  for (int k = 0; k < 6; ++k) {
    g.push_back(atom(6, polar(1.397, 60.0 * k, 0)));
    g.push_back(atom(1, polar(2.481, 60.0 * k, 0)));
  }
  return g;
}
Geometry allene() {
  return {atom(6, {0, 0, 0}),        atom(6, {0, 0, 1.31}),     atom(6, {0, 0, -1.31}),    atom(1, {0.93, 0, 1.87}),
          atom(1, {-0.93, 0, 1.87}), atom(1, {0, 0.93, -1.87}), atom(1, {0, -0.93, -1.87})};
}
Geometry sf6() {
  Geometry g{atom(16, {0, 0, 0})};
  for (int c = 0; c < 3; ++c)
    for (double s : {1.56, -1.56}) {
      Vector3d v = Vector3d::Zero();
      v[c] = s;
      g.push_back(atom(9, v));
    }
  return g;
}
Geometry c60() {
  Geometry g;
  for (const Vector3d& v : truncated_icosahedron(1.42)) g.push_back(atom(6, v));
  return g;
}
Geometry chfclbr() {
  return {atom(6, {0, 0, 0}), atom(1, 1.09 / std::sqrt(3.0) * Vector3d(1, 1, 1)),
          atom(9, 1.35 / std::sqrt(3.0) * Vector3d(1, -1, -1)), atom(17, 1.76 / std::sqrt(3.0) * Vector3d(-1, 1, -1)),
          atom(35, 1.93 / std::sqrt(3.0) * Vector3d(-1, -1, 1))};
}
// O-O along x; each O-H bond 0.97 at 100 degrees to it, the H's 115 degrees apart about it.
Geometry h2o2(double dihedral = 115.0) {
  const double half = dihedral / 2.0 * std::numbers::pi / 180.0;
  const double c = std::cos(80.0 * std::numbers::pi / 180.0), s = std::sin(80.0 * std::numbers::pi / 180.0);
  return {atom(8, {-0.7375, 0, 0}), atom(8, {0.7375, 0, 0}),
          atom(1, Vector3d(-0.7375, 0, 0) + 0.97 * Vector3d(-c, s * std::cos(half), s * std::sin(half))),
          atom(1, Vector3d(0.7375, 0, 0) + 0.97 * Vector3d(c, s * std::cos(half), -s * std::sin(half)))};
}
Geometry trans_chfchf() {
  Geometry g;
  for (double s : {1.0, -1.0}) {
    g.push_back(atom(6, s * Vector3d(0.665, 0, 0)));
    g.push_back(atom(1, s * Vector3d(1.22, 0.94, 0)));
    g.push_back(atom(9, s * Vector3d(1.38, -1.12, 0)));
  }
  return g;
}
// B(OH)3, planar, every OH turned the same way: C3h.
Geometry boric_acid() {
  Geometry g{atom(5, {0, 0, 0})};
  for (double t : {0.0, 120.0, 240.0}) {
    g.push_back(atom(8, polar(1.37, t, 0)));
    g.push_back(atom(1, polar(1.37, t, 0) + polar(0.97, t + 115.0, 0)));
  }
  return g;
}
Geometry ptcl4() {
  Geometry g{atom(78, {0, 0, 0})};
  for (double t : {0.0, 90.0, 180.0, 270.0}) g.push_back(atom(17, polar(2.32, t, 0)));
  return g;
}
Geometry ferrocene_staggered() {
  Geometry g{atom(26, {0, 0, 0})};
  for (int k = 0; k < 5; ++k)
    for (double side : {1.0, -1.0}) {
      const double t = 72.0 * k + (side < 0 ? 36.0 : 0.0);
      g.push_back(atom(6, polar(1.21, t, side * 1.66)));
      g.push_back(atom(1, polar(2.29, t, side * 1.70)));
    }
  return g;
}
Geometry hocl() { return {atom(8, {0, 0, 0}), atom(1, {0.96, 0, 0}), atom(17, {-0.35, 1.65, 0})}; }

// ---- orbits of general points: the group is known by construction ----

Geometry orbits(const std::vector<Matrix3d>& group, bool centre_atom = true) {
  Geometry g;
  if (centre_atom) g.push_back(atom(6, {0, 0, 0}));
  add_orbit(g, 1, group, {2.2, 0.9, 0.5});
  add_orbit(g, 9, group, {0.9, 3.4, -1.3});
  return g;
}
// Three pairs through a centre, not in one plane.
Geometry inversion_pairs() {
  Geometry g = orbits(group_of({-Matrix3d::Identity()}), false);
  add_orbit(g, 17, group_of({-Matrix3d::Identity()}), {-0.9, 0.2, 1.6});
  return g;
}
std::vector<Matrix3d> with_inversion(std::vector<Matrix3d> gens) {
  gens.push_back(-Matrix3d::Identity());
  return gens;
}
const Vector3d kZ(0, 0, 1), kX(1, 0, 0);

struct Case {
  const char* name;
  std::function<Geometry()> build;
  const char* group;
  const char* gaussian;
  int sigma;
  bool chiral;
  std::size_t operations;  // the group's order (the finite list for linear and atoms)
};

const Case kCases[] = {
    {"H atom",
     [] {
       return Geometry{atom(1, {0.3, -1, 2})};
     },
     "Kh", "OH", 1, false, 2},
    {"H2", h2, "D*h", "D*H", 2, false, 8},
    {"HCN", hcn, "C*v", "C*V", 1, false, 4},
    {"H2O", h2o, "C2v", "C2V", 2, false, 4},
    {"NH3", nh3, "C3v", "C3V", 3, false, 6},
    {"CH4", ch4, "Td", "TD", 12, false, 24},
    {"C2H4", c2h4, "D2h", "D2H", 4, false, 8},
    {"C2H6 staggered", [] { return ethane(true); }, "D3d", "D3D", 6, false, 12},
    {"C2H6 eclipsed", [] { return ethane(false); }, "D3h", "D3H", 6, false, 12},
    {"benzene", benzene, "D6h", "D6H", 12, false, 24},
    {"allene", allene, "D2d", "D2D", 4, false, 8},
    {"SF6", sf6, "Oh", "OH", 24, false, 48},
    {"C60", c60, "Ih", "IH", 60, false, 120},
    {"CHFClBr", chfclbr, "C1", "C1", 1, true, 1},
    {"H2O2", [] { return h2o2(); }, "C2", "C2", 2, true, 2},
    {"trans-CHF=CHF", trans_chfchf, "C2h", "C2H", 2, false, 4},
    {"HOCl", hocl, "Cs", "CS", 1, false, 2},
    {"B(OH)3", boric_acid, "C3h", "C3H", 3, false, 6},
    {"PtCl4", ptcl4, "D4h", "D4H", 8, false, 16},
    {"ferrocene staggered", ferrocene_staggered, "D5d", "D5D", 10, false, 20},
    {"H2O2 planar trans", [] { return h2o2(180.0); }, "C2h", "C2H", 2, false, 4},
    {"H2O2 planar cis", [] { return h2o2(0.0); }, "C2v", "C2V", 2, false, 4},
    {"Ci orbit", inversion_pairs, "Ci", "CI", 1, false, 2},
    {"C5 orbit", [] { return orbits(group_of({turn(kZ, 72)})); }, "C5", "C5", 5, true, 5},
    {"S4 orbit", [] { return orbits(group_of({mirror(kZ) * turn(kZ, 90)})); }, "S4", "S4", 2, false, 4},
    {"S6 orbit", [] { return orbits(group_of({mirror(kZ) * turn(kZ, 60)}), false); }, "S6", "S6", 3, false, 6},
    {"D2 orbit",
     [] {
       return orbits(group_of({turn(kZ, 180), turn(kX, 180)}));
     },
     "D2", "D2", 4, true, 4},
    {"D3 orbit",
     [] {
       return orbits(group_of({turn(kZ, 120), turn(kX, 180)}));
     },
     "D3", "D3", 6, true, 6},
    {"C4v orbit",
     [] {
       return orbits(group_of({turn(kZ, 90), mirror(kX)}));
     },
     "C4v", "C4V", 4, false, 8},
    {"T orbit", [] { return orbits(tetrahedral_rotations()); }, "T", "T", 12, true, 12},
    {"Th orbit", [] { return orbits(group_of(with_inversion(tetrahedral_rotations()))); }, "Th", "TH", 12, false, 24},
    {"O orbit", [] { return orbits(octahedral_rotations()); }, "O", "O", 24, true, 24},
    {"I orbit", [] { return orbits(icosahedral_rotations()); }, "I", "I", 60, true, 60},
    {"Ih orbit", [] { return orbits(group_of(with_inversion(icosahedral_rotations()))); }, "Ih", "IH", 60, false, 120},
};

// The operations are a group of orthogonal maps that carry each atom onto an
// atom of its element: checked from the geometry, not from the search.
void expect_operations_are_a_group(const Geometry& g, const x2q::SymmetryResult& r) {
  Eigen::Matrix3Xd pos(3, static_cast<Eigen::Index>(g.size()));
  for (std::size_t i = 0; i < g.size(); ++i)
    pos.col(static_cast<Eigen::Index>(i)) = Vector3d(g[i].x, g[i].y, g[i].z) - r.centre;
  std::set<std::pair<bool, std::vector<int>>> keys;
  for (const auto& op : r.operations) {
    SCOPED_TRACE(op.label());
    EXPECT_LT((op.matrix.transpose() * op.matrix - Matrix3d::Identity()).norm(), 1e-9);
    ASSERT_EQ(op.image.size(), g.size());
    for (std::size_t i = 0; i < g.size(); ++i) {
      const auto j = static_cast<std::size_t>(op.image[i]);
      EXPECT_EQ(g[i].atnum, g[j].atnum);
      EXPECT_LT((op.matrix * pos.col(static_cast<Eigen::Index>(i)) - pos.col(static_cast<Eigen::Index>(j))).norm(),
                r.tolerance + 1e-9);
    }
    keys.insert({op.proper(), op.image});
  }
  // A linear molecule's turns about its axis move no atom.
  if (r.linear || r.atom) return;
  EXPECT_EQ(keys.size(), r.operations.size()) << "an operation listed twice";
  for (const auto& p : r.operations)
    for (const auto& q : r.operations) {
      std::vector<int> image(g.size());
      for (std::size_t i = 0; i < g.size(); ++i) image[i] = p.image[static_cast<std::size_t>(q.image[i])];
      EXPECT_TRUE(keys.count({p.proper() == q.proper(), image})) << p.label() << " * " << q.label();
    }
}

TEST(Symmetry, KnownMolecules) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Geometry g = c.build();
    const x2q::SymmetryResult r = x2q::find_symmetry(g);
    EXPECT_EQ(r.point_group, c.group);
    EXPECT_EQ(r.gaussian_point_group, c.gaussian);
    EXPECT_EQ(r.sigma, c.sigma);
    EXPECT_EQ(r.chiral, c.chiral);
    EXPECT_EQ(r.operations.size(), c.operations);
    EXPECT_TRUE(r.closed);
    ASSERT_FALSE(r.operations.empty());
    EXPECT_EQ(r.operations.front().kind, OperationKind::Identity);
    expect_operations_are_a_group(g, r);
  }
}

// Rigid turns, shifts and atom order change nothing; nor does noise well
// inside the tolerance.
TEST(Symmetry, SameAnswerTurnedShiftedShuffledAndShaken) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> shake(-0.006, 0.006);
  const Matrix3d r = turn({0.3, -1.2, 0.7}, 37.0);
  const Vector3d shift(4.0, -2.5, 1.25);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Geometry g = c.build();
    for (auto& a : g) {
      const Vector3d p = r * Vector3d(a.x, a.y, a.z) + shift + Vector3d(shake(rng), shake(rng), shake(rng));
      a = atom(a.atnum, p);
    }
    std::shuffle(g.begin(), g.end(), rng);
    const x2q::SymmetryResult res = x2q::find_symmetry(g);
    EXPECT_EQ(res.point_group, c.group);
    EXPECT_EQ(res.sigma, c.sigma);
    EXPECT_EQ(res.operations.size(), c.operations);
    EXPECT_LT((res.centre - (shift + r * x2q::find_symmetry(c.build()).centre)).norm(), 0.01);
  }
}

// Operations named one by one against the classes of Td and Ih.
TEST(Symmetry, OperationsOfTdAndIhByClass) {
  auto census = [](const x2q::SymmetryResult& r) {
    std::map<std::string, int> n;
    for (const auto& op : r.operations) {
      std::string label = op.label();
      label = label.substr(0, label.find('^'));
      ++n[label];
    }
    return n;
  };
  EXPECT_EQ(census(x2q::find_symmetry(ch4())),
            (std::map<std::string, int>{{"E", 1}, {"C3", 8}, {"C2", 3}, {"S4", 6}, {"sigma", 6}}));
  EXPECT_EQ(census(x2q::find_symmetry(c60())),
            (std::map<std::string, int>{
                {"E", 1}, {"C5", 24}, {"C3", 20}, {"C2", 15}, {"i", 1}, {"S10", 24}, {"S6", 20}, {"sigma", 15}}));
  // B(OH)3: sigma_h, C3 and C3^2, S3 and S3^5 about the normal of the plane.
  const auto boric = x2q::find_symmetry(boric_acid());
  std::multiset<std::string> labels;
  for (const auto& op : boric.operations) {
    labels.insert(op.label());
    if (op.kind != OperationKind::Identity) {
      EXPECT_NEAR(std::fabs(op.axis.z()), 1.0, 1e-9) << op.label();
    }
  }
  EXPECT_EQ(labels, (std::multiset<std::string>{"E", "C3", "C3^2", "sigma", "S3", "S3^5"}));
}

// A methoxy-like distortion: one H of a C3v CH3O moved 0.04 angstrom in its
// mirror plane. C3v at 0.05 and 0.1, only Cs at 0.01.
TEST(Symmetry, DistortionBetweenTolerancesIsReported) {
  Geometry g{atom(6, {0, 0, 0}), atom(8, {0, 0, 1.36})};
  for (double t : {0.0, 120.0, 240.0}) g.push_back(atom(1, polar(t == 0.0 ? 1.07 : 1.03, t, -0.36)));
  const auto across = x2q::find_symmetry_across_tolerances(g);
  EXPECT_EQ(across.tight.point_group, "Cs");
  EXPECT_EQ(across.tight.sigma, 1);
  EXPECT_EQ(across.standard.point_group, "C3v");
  EXPECT_EQ(across.standard.sigma, 3);
  EXPECT_EQ(across.loose.point_group, "C3v");
  EXPECT_TRUE(across.depends_on_tolerance());
  EXPECT_DOUBLE_EQ(across.tight.tolerance, 0.01);
  EXPECT_FALSE(x2q::find_symmetry_across_tolerances(ch4()).depends_on_tolerance());
}

TEST(Symmetry, RefusesWhatHasNoAnswer) {
  EXPECT_THROW(x2q::find_symmetry({}), std::invalid_argument);
  EXPECT_THROW(x2q::find_symmetry(h2o(), 0.0), std::invalid_argument);
  EXPECT_THROW(x2q::find_symmetry(h2o(), -0.05), std::invalid_argument);
  Geometry bad = h2o();
  bad[1].y = std::nan("");
  EXPECT_THROW(x2q::find_symmetry(bad), std::invalid_argument);
  bad[1].y = HUGE_VAL;
  EXPECT_THROW(x2q::find_symmetry(bad), std::invalid_argument);
  // Two F 0.08 apart: at 0.05 either could be the other's image; at 0.01 they are two atoms.
  Geometry close = sf6();
  close.push_back(atom(9, {1.56, 0.08, 0}));
  EXPECT_THROW(x2q::find_symmetry(close), std::invalid_argument);
  EXPECT_NO_THROW(x2q::find_symmetry(close, 0.01));
}

}  // namespace
