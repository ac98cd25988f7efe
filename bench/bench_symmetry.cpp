// Symmetry search time on molecules of about 150 atoms and more, from the
// highest group (Ih) to none (C1); the goal is well under a second for 150.
//
//   bench_symmetry [repetitions]
//
// Each line gives the group found (a check that the timing is of a correct
// answer) and the best wall time of the repetitions for one search at the
// default tolerance, and for the three tolerances a report asks for.
#include <Eigen/Dense>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/molecule_builders.hpp"
#include "analysis/symmetry/symmetry.hpp"

namespace {

using Eigen::Vector3d;
using symtest::alkane;
using symtest::atom;
using symtest::Geometry;

// C60 inside a larger Si60 cage with 30 O at the edge midpoints: 150 atoms, Ih.
Geometry nested_cages() {
  Geometry g;
  for (const Vector3d& v : symtest::truncated_icosahedron(1.42)) g.push_back(atom(6, v));
  for (const Vector3d& v : symtest::truncated_icosahedron(2.6)) g.push_back(atom(14, v));
  for (const Vector3d& v : symtest::icosidodecahedron(6.0)) g.push_back(atom(8, v));
  return g;
}

// A disc of graphene about a hexagon centre, edge atoms capped with H: D6h.
Geometry graphene_flake(double radius) {
  const double cc = 1.42;
  const Vector3d a1(1.5 * cc, std::sqrt(3.0) / 2 * cc, 0), a2(1.5 * cc, -std::sqrt(3.0) / 2 * cc, 0);
  std::vector<Vector3d> c;
  const int m = static_cast<int>(radius / cc) + 2;
  for (int i = -m; i <= m; ++i)
    for (int j = -m; j <= m; ++j)
      for (const Vector3d& base : {Vector3d(cc, 0, 0), Vector3d(-cc, 0, 0)}) {
        const Vector3d p = i * a1 + j * a2 + (base.x() > 0 ? base : Vector3d(cc / 2, std::sqrt(3.0) / 2 * cc, 0));
        if (p.norm() < radius) c.push_back(p);
      }
  Geometry g;
  for (const Vector3d& p : c) g.push_back(atom(6, p));
  // Each carbon with two carbon neighbours gets an H on the outward bisector.
  for (const Vector3d& p : c) {
    std::vector<Vector3d> nb;
    for (const Vector3d& q : c)
      if ((p - q).norm() > 0.1 && (p - q).norm() < cc + 0.1) nb.push_back(q);
    if (nb.size() == 2) g.push_back(atom(1, p + 1.08 * (2 * p - nb[0] - nb[1]).normalized()));
  }
  return g;
}

Geometry shaken(Geometry g, double by) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> d(-by, by);
  for (auto& a : g) {
    a.x += d(rng);
    a.y += d(rng);
    a.z += d(rng);
  }
  return g;
}

double best_ms(int reps, const std::function<void()>& f) {
  double best = 1e300;
  for (int r = 0; r < reps; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  struct Case {
    const char* name;
    Geometry g;
  };
  const std::vector<Case> cases = {
      {"nested icosahedral cages", nested_cages()},
      {"graphene flake", graphene_flake(10.3)},
      {"n-alkane C50H102", alkane(50)},
      {"n-alkane C50H102, shaken 0.2 A", shaken(alkane(50), 0.2)},
      {"graphene flake, large", graphene_flake(21.0)},
  };
  double worst150 = 0.0;
  std::printf("%-34s %6s %6s %5s %12s %14s\n", "molecule", "atoms", "group", "sigma", "ms (0.05 A)", "ms (3 tols)");
  for (const Case& c : cases) {
    x2q::SymmetryResult r;
    const double one = best_ms(reps, [&] { r = x2q::find_symmetry(c.g); });
    const double three = best_ms(reps, [&] { (void)x2q::find_symmetry_across_tolerances(c.g); });
    std::printf("%-34s %6zu %6s %5d %12.2f %14.2f\n", c.name, c.g.size(), r.point_group.c_str(), r.sigma, one, three);
    if (c.g.size() <= 200) worst150 = std::max(worst150, three);
  }
  std::printf("slowest molecule of about 150 atoms, all three tolerances: %.2f ms (goal: well under 1000 ms)\n",
              worst150);
  return 0;
}
