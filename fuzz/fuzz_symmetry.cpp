// The symmetry search on geometries the fuzzer builds: atoms on a 0.1 angstrom
// grid (so mirror planes, axes and near-misses of the tolerance come up
// often), any tolerance of the three a report uses.
//
// Input: one byte choosing the tolerance (byte % 3) and a group of the cube's
// operations (byte / 3 % 8: none, C2, mirror, inversion, C4, C3, Td, Oh)
// whose images of every atom are added, then four bytes per atom: element
// (1 + byte % 10) and x, y, z as signed bytes in tenths of an angstrom. The
// cube's operations keep the grid, so high groups with a stray atom or two
// come up as often as none.
//
// What must hold whatever the geometry: the identity comes first; every
// operation is orthogonal and sends each atom to an atom of its element by a
// permutation; the operations are closed under products; sigma counts the
// proper ones and chirality means no improper one; and the group named has
// exactly as many operations as were found.
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "analysis/symmetry/symmetry.hpp"
#include "fuzzsupport.hpp"

namespace {

using Grid = Eigen::Matrix3i;

// Every product of the generators (signed permutation matrices: at most 48).
std::vector<Grid> group_of(const std::vector<Grid>& gens) {
  std::vector<Grid> g{Grid::Identity()};
  for (std::size_t i = 0; i < g.size(); ++i)
    for (const Grid& s : gens) {
      const Grid m = s * g[i];
      bool known = false;
      for (const Grid& h : g) known = known || h == m;
      if (!known) g.push_back(m);
    }
  return g;
}

std::vector<Grid> cube_group(int which) {
  Grid c2z, mz, c4z, c3, s4z;
  c2z << -1, 0, 0, 0, -1, 0, 0, 0, 1;
  mz << 1, 0, 0, 0, 1, 0, 0, 0, -1;
  c4z << 0, -1, 0, 1, 0, 0, 0, 0, 1;
  c3 << 0, 0, 1, 1, 0, 0, 0, 1, 0;
  s4z << 0, 1, 0, -1, 0, 0, 0, 0, -1;
  switch (which) {
    case 1:
      return group_of({c2z});
    case 2:
      return group_of({mz});
    case 3:
      return group_of({Grid(-Grid::Identity())});
    case 4:
      return group_of({c4z});
    case 5:
      return group_of({c3});
    case 6:
      return group_of({s4z, c3});
    case 7:
      return group_of({c4z, c3, Grid(-Grid::Identity())});
    default:
      return {Grid::Identity()};
  }
}

// Order of a finite Schoenflies group; 0 for the infinite ones.
std::size_t order_of(const std::string& g) {
  if (g == "C1") return 1;
  if (g == "Cs" || g == "Ci") return 2;
  if (g == "T") return 12;
  if (g == "Td" || g == "Th" || g == "O") return 24;
  if (g == "Oh") return 48;
  if (g == "I") return 60;
  if (g == "Ih") return 120;
  if (g.size() < 2) return 0;
  std::size_t i = 1, n = 0;
  while (i < g.size() && g[i] >= '0' && g[i] <= '9') n = 10 * n + static_cast<std::size_t>(g[i++] - '0');
  const std::string tail = g.substr(i);
  if (n == 0) return 0;
  if (g[0] == 'S') return tail.empty() ? n : 0;
  if (g[0] == 'C') return tail.empty() ? n : (tail == "v" || tail == "h") ? 2 * n : 0;
  if (g[0] == 'D') return tail.empty() ? 2 * n : (tail == "h" || tail == "d") ? 4 * n : 0;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5 || size > 1 + 4 * 64) return 0;
  const double tolerance[] = {x2q::kSymmetryToleranceTight, x2q::kSymmetryTolerance, x2q::kSymmetryToleranceLoose};
  const double tol = tolerance[data[0] % 3];
  const std::vector<Grid> group = cube_group(data[0] / 3 % 8);
  std::vector<std::pair<int, Eigen::Vector3i>> points;
  for (std::size_t i = 1; i + 4 <= size; i += 4) {
    const Eigen::Vector3i p(static_cast<std::int8_t>(data[i + 1]), static_cast<std::int8_t>(data[i + 2]),
                            static_cast<std::int8_t>(data[i + 3]));
    for (const Grid& m : group) {
      const std::pair<int, Eigen::Vector3i> atom{1 + data[i] % 10, m * p};
      bool known = false;
      for (const auto& q : points) known = known || (q.first == atom.first && q.second == atom.second);
      if (!known) points.push_back(atom);
    }
  }
  if (points.size() > 200) return 0;
  std::vector<x2q::Atom> atoms;
  for (const auto& [z, p] : points) atoms.push_back({z, 0.1 * p.x(), 0.1 * p.y(), 0.1 * p.z()});

  x2q::SymmetryResult r;
  try {
    r = x2q::find_symmetry(atoms, tol);
  } catch (const std::invalid_argument&) {
    return 0;  // atoms of one element on top of each other: refused, as promised
  }
  const std::size_t n = atoms.size();
  if (r.operations.empty() || r.operations.front().kind != x2q::OperationKind::Identity)
    x2qfuzz::broken("the identity is not the first operation");
  if (r.point_group.empty() || r.gaussian_point_group != x2q::gaussian_spelling(r.point_group))
    x2qfuzz::broken("no point group name, or two names that disagree");
  int proper = 0;
  std::set<std::pair<bool, std::vector<int>>> keys;
  for (const auto& op : r.operations) {
    if ((op.matrix.transpose() * op.matrix - Eigen::Matrix3d::Identity()).norm() > 1e-6)
      x2qfuzz::broken("an operation that is not orthogonal");
    if (op.image.size() != n) x2qfuzz::broken("an operation without an image for every atom");
    std::vector<char> hit(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const int j = op.image[i];
      if (j < 0 || static_cast<std::size_t>(j) >= n || hit[static_cast<std::size_t>(j)])
        x2qfuzz::broken("atom images that are not a permutation");
      hit[static_cast<std::size_t>(j)] = 1;
      if (atoms[static_cast<std::size_t>(j)].atnum != atoms[i].atnum)
        x2qfuzz::broken("an atom sent onto another element");
    }
    proper += op.proper();
    keys.insert({op.proper(), op.image});
  }
  if (r.chiral != (proper == static_cast<int>(r.operations.size())))
    x2qfuzz::broken("chirality is not the absence of an improper operation");
  if (r.atom || r.linear) {
    if (r.sigma != (r.point_group == "D*h" ? 2 : 1)) x2qfuzz::broken("sigma of an atom or linear molecule");
    return 0;
  }
  if (r.sigma != proper) x2qfuzz::broken("sigma is not the number of proper operations");
  if (keys.size() != r.operations.size()) x2qfuzz::broken("an operation listed twice");
  if (!r.closed) return 0;
  for (const auto& p : r.operations)
    for (const auto& q : r.operations) {
      std::vector<int> image(n);
      for (std::size_t i = 0; i < n; ++i) image[i] = p.image[static_cast<std::size_t>(q.image[i])];
      if (!keys.count({p.proper() == q.proper(), image})) x2qfuzz::broken("operations not closed under products");
    }
  if (order_of(r.point_group) != r.operations.size())
    x2qfuzz::broken(
        ("group " + r.point_group + " named for " + std::to_string(r.operations.size()) + " operations").c_str());
  return 0;
}
