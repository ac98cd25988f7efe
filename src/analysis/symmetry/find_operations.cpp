// The operations of a molecule that is neither an atom nor linear.
//
// An orthogonal map is fixed by where it sends two atoms a and b that are not
// in line with the centre, up to the sign of its determinant. So every
// operation is found by trying each image a' of a and b' of b (same class,
// same distance apart) with either determinant: no candidate axis can be
// missed, and the cost is a few hundred trials even for C60. Each trial is
// refined to the best-fitting orthogonal matrix for the atom correspondence it
// implies before the tolerance is applied, so a loose first guess from two
// atoms does not lose operations of a large molecule.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

#include "analysis/symmetry/symmetry_detail.hpp"

namespace x2q::symmetry_detail {

Eigen::Matrix3d fit_operation(const Eigen::Matrix3Xd& pos, const std::vector<int>& image, int det) {
  Eigen::Matrix3d h = Eigen::Matrix3d::Zero();
  for (Eigen::Index i = 0; i < pos.cols(); ++i)
    h += pos.col(image[static_cast<std::size_t>(i)]) * pos.col(i).transpose();
  const Eigen::JacobiSVD<Eigen::Matrix3d> svd(h, Eigen::ComputeFullU | Eigen::ComputeFullV);
  const Eigen::Matrix3d& u = svd.matrixU();
  const Eigen::Matrix3d& v = svd.matrixV();
  // The sign that makes the determinant come out right goes on the smallest
  // singular value (the normal of a planar molecule).
  const double s = det * ((u.determinant() * v.determinant()) < 0 ? -1.0 : 1.0);
  return u * Eigen::Vector3d(1.0, 1.0, s).asDiagonal() * v.transpose();
}

double operation_deviation(const Eigen::Matrix3Xd& pos, const Eigen::Matrix3d& r, const std::vector<int>& image) {
  double worst = 0.0;
  for (Eigen::Index i = 0; i < pos.cols(); ++i)
    worst = std::max(worst, (r * pos.col(i) - pos.col(image[static_cast<std::size_t>(i)])).norm());
  return worst;
}

AtomClasses atom_classes(const Eigen::Matrix3Xd& pos, const std::vector<int>& atnum, double tolerance) {
  const auto n = static_cast<std::size_t>(pos.cols());
  // Distances to other atoms sorted by (element, distance): an operation moves
  // every atom by at most the tolerance, so equivalent atoms' lists agree
  // within twice it, and sorting keeps that bound.
  std::vector<std::vector<std::pair<int, double>>> seen(n);
  std::vector<double> radius(n);
  for (std::size_t i = 0; i < n; ++i) {
    radius[i] = pos.col(static_cast<Eigen::Index>(i)).norm();
    for (std::size_t j = 0; j < n; ++j)
      seen[i].emplace_back(atnum[j],
                           (pos.col(static_cast<Eigen::Index>(i)) - pos.col(static_cast<Eigen::Index>(j))).norm());
    std::sort(seen[i].begin(), seen[i].end());
  }
  const double slack = 2.0 * tolerance + 1e-9;
  auto alike = [&](std::size_t i, std::size_t j) {
    if (atnum[i] != atnum[j] || std::fabs(radius[i] - radius[j]) > slack) return false;
    for (std::size_t k = 0; k < n; ++k)
      if (seen[i][k].first != seen[j][k].first || std::fabs(seen[i][k].second - seen[j][k].second) > slack)
        return false;
    return true;
  };
  // Alike within a tolerance is not transitive: classes are the connected
  // pieces, which can only make them larger than the true ones.
  std::vector<std::size_t> root(n);
  std::iota(root.begin(), root.end(), std::size_t{0});
  auto find = [&](std::size_t i) {
    while (root[i] != i) i = root[i] = root[root[i]];
    return i;
  };
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (find(i) != find(j) && alike(i, j)) root[find(j)] = find(i);

  AtomClasses out;
  out.of.assign(n, -1);
  std::map<std::size_t, int> number;
  for (std::size_t i = 0; i < n; ++i) {
    const auto [it, added] = number.emplace(find(i), static_cast<int>(out.members.size()));
    if (added) out.members.emplace_back();
    out.of[i] = it->second;
    out.members[static_cast<std::size_t>(it->second)].push_back(static_cast<int>(i));
  }
  return out;
}

std::vector<int> match_images(const Eigen::Matrix3Xd& pos, const AtomClasses& classes, const Eigen::Matrix3d& r,
                              const std::vector<double>& limit) {
  const auto n = static_cast<std::size_t>(pos.cols());
  std::vector<int> image(n, -1);
  std::vector<char> taken(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const Eigen::Vector3d q = r * pos.col(static_cast<Eigen::Index>(i));
    int best = -1;
    double best_d = limit[i];
    // The nearest atom not yet taken, so that atoms on top of each other
    // (no molecule, but a geometry may say so) still pair off.
    for (int j : classes.members[static_cast<std::size_t>(classes.of[i])]) {
      if (taken[static_cast<std::size_t>(j)]) continue;
      const double d = (q - pos.col(j)).norm();
      if (best < 0 ? d <= best_d : d < best_d) {
        best = j;
        best_d = d;
      }
    }
    if (best < 0) return {};
    taken[static_cast<std::size_t>(best)] = 1;
    image[i] = best;
  }
  return image;
}

namespace {

// Columns: unit a, the unit component of b normal to a, their cross product.
Eigen::Matrix3d frame(const Eigen::Vector3d& a, const Eigen::Vector3d& b) {
  Eigen::Matrix3d f;
  f.col(0) = a.normalized();
  f.col(1) = (b - b.dot(f.col(0)) * f.col(0)).normalized();
  f.col(2) = f.col(0).cross(f.col(1));
  return f;
}

using Key = std::pair<int, std::vector<int>>;  // determinant, images

struct Found {
  std::vector<SymmetryOperation> ops;
  std::map<Key, std::size_t> index;

  bool add(const Eigen::Matrix3Xd& pos, std::vector<int> image, int det) {
    Key key{det, image};
    if (index.count(key)) return false;
    SymmetryOperation op;
    op.matrix = fit_operation(pos, image, det);
    op.deviation = operation_deviation(pos, op.matrix, image);
    op.image = std::move(image);
    index.emplace(std::move(key), ops.size());
    ops.push_back(std::move(op));
    return true;
  }
};

}  // namespace

std::vector<SymmetryOperation> find_operations(const Eigen::Matrix3Xd& pos, const std::vector<int>& atnum,
                                               double tolerance, bool& closed) {
  const auto n = static_cast<std::size_t>(pos.cols());
  const AtomClasses classes = atom_classes(pos, atnum, tolerance);
  auto class_size = [&](std::size_t i) { return classes.members[static_cast<std::size_t>(classes.of[i])].size(); };

  // a: an atom well away from the centre in the smallest class; b: one well
  // off the line through a, again from a small class. Far atoms make the
  // first guess of each trial accurate.
  double rmax = 0.0;
  for (std::size_t i = 0; i < n; ++i) rmax = std::max(rmax, pos.col(static_cast<Eigen::Index>(i)).norm());
  std::size_t a = 0;
  bool have_a = false;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = pos.col(static_cast<Eigen::Index>(i)).norm();
    if (r < 0.3 * rmax) continue;
    if (!have_a || class_size(i) < class_size(a) ||
        (class_size(i) == class_size(a) && r > pos.col(static_cast<Eigen::Index>(a)).norm())) {
      a = i;
      have_a = true;
    }
  }
  const Eigen::Vector3d pa = pos.col(static_cast<Eigen::Index>(a));
  const Eigen::Vector3d ua = pa.normalized();
  auto off_line = [&](std::size_t j) {
    const Eigen::Vector3d p = pos.col(static_cast<Eigen::Index>(j));
    return (p - p.dot(ua) * ua).norm();
  };
  double smax = 0.0;
  for (std::size_t j = 0; j < n; ++j) smax = std::max(smax, off_line(j));
  std::size_t b = a;
  for (std::size_t j = 0; j < n; ++j) {
    if (off_line(j) < 0.5 * smax) continue;
    if (b == a || class_size(j) < class_size(b) || (class_size(j) == class_size(b) && off_line(j) > off_line(b))) b = j;
  }
  const Eigen::Vector3d pb = pos.col(static_cast<Eigen::Index>(b));
  const Eigen::Matrix3d from = frame(pa, pb);
  const double ab = (pa - pb).norm();
  const double reach = std::min(pa.norm(), off_line(b));

  // First guess: a' and b' may each be off by the tolerance, which turns the
  // frame by about tolerance / reach; atoms far out move by that much more.
  std::vector<double> loose(n), strict(n, tolerance);
  for (std::size_t i = 0; i < n; ++i)
    loose[i] = 2.0 * tolerance + 4.0 * tolerance * pos.col(static_cast<Eigen::Index>(i)).norm() / reach;

  Found found;
  const double slack = 2.0 * tolerance;
  for (int a2 : classes.members[static_cast<std::size_t>(classes.of[a])]) {
    const Eigen::Vector3d qa = pos.col(a2);
    if (std::fabs(qa.norm() - pa.norm()) > slack) continue;
    for (int b2 : classes.members[static_cast<std::size_t>(classes.of[b])]) {
      if (b2 == a2) continue;
      const Eigen::Vector3d qb = pos.col(b2);
      if (std::fabs((qa - qb).norm() - ab) > slack) continue;
      const Eigen::Matrix3d to = frame(qa, qb);
      for (int det : {1, -1}) {
        const Eigen::Matrix3d guess = to * Eigen::Vector3d(1.0, 1.0, det).asDiagonal() * from.transpose();
        std::vector<int> image = match_images(pos, classes, guess, loose);
        if (image.empty()) continue;
        Eigen::Matrix3d r = fit_operation(pos, image, det);
        if (operation_deviation(pos, r, image) > tolerance) {
          // The first guess may have paired close atoms wrongly: pair again with the fitted matrix.
          image = match_images(pos, classes, r, strict);
          if (image.empty()) continue;
          r = fit_operation(pos, image, det);
          if (operation_deviation(pos, r, image) > tolerance) continue;
        }
        found.add(pos, std::move(image), det);
      }
    }
  }
  // The identity always fits exactly; make it first.
  std::vector<int> identity(n);
  std::iota(identity.begin(), identity.end(), 0);
  found.add(pos, identity, 1);
  {
    const std::size_t at = found.index.at(Key{1, identity});
    std::swap(found.ops[0], found.ops[at]);
    for (auto& [key, i] : found.index) {
      if (i == 0)
        i = at;
      else if (i == at)
        i = 0;
    }
  }

  // Close under products. Near the edge of the tolerance a product of two
  // accepted operations can fall just outside it; it belongs to the group all
  // the same, and naming the group needs the whole of it.
  const std::size_t most = std::max<std::size_t>(120, 4 * n);
  closed = true;
  for (bool grew = true; grew;) {
    grew = false;
    const std::size_t count = found.ops.size();
    for (std::size_t i = 0; i < count && closed; ++i)
      for (std::size_t j = 0; j < count && closed; ++j) {
        const SymmetryOperation& p = found.ops[i];
        const SymmetryOperation& q = found.ops[j];
        std::vector<int> image(n);
        for (std::size_t t = 0; t < n; ++t) image[t] = p.image[static_cast<std::size_t>(q.image[t])];
        const int det = (p.proper() == q.proper()) ? 1 : -1;
        if (found.add(pos, std::move(image), det)) grew = true;
        if (found.ops.size() > most) closed = false;
      }
    if (!closed) break;
  }
  return found.ops;
}

}  // namespace x2q::symmetry_detail
