#include "analysis/aligned_rmsd.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace x2q {

namespace {

// The coordinates, one atom a column, grouped by element (stable within one).
Eigen::Matrix3Xd by_element(const std::vector<Atom>& atoms, std::vector<int>& elements) {
  std::vector<std::size_t> order(atoms.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&atoms](std::size_t p, std::size_t q) { return atoms[p].atnum < atoms[q].atnum; });
  Eigen::Matrix3Xd m(3, static_cast<Eigen::Index>(atoms.size()));
  elements.clear();
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Atom& a = atoms[order[k]];
    m.col(static_cast<Eigen::Index>(k)) << a.x, a.y, a.z;
    elements.push_back(a.atnum);
  }
  return m;
}

}  // namespace

double aligned_rmsd(const std::vector<Atom>& a, const std::vector<Atom>& b) {
  std::vector<int> ea, eb;
  Eigen::Matrix3Xd p = by_element(a, ea), q = by_element(b, eb);
  if (ea != eb || ea.empty()) throw std::invalid_argument("the two geometries do not hold the same atoms");
  p.colwise() -= p.rowwise().mean();
  q.colwise() -= q.rowwise().mean();
  // The rotation R minimising |R p - q|: from the SVD of p q^T, a reflection turned back.
  const Eigen::JacobiSVD<Eigen::Matrix3d> svd(p * q.transpose(), Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Matrix3d d = Eigen::Matrix3d::Identity();
  if ((svd.matrixV() * svd.matrixU().transpose()).determinant() < 0) d(2, 2) = -1;
  const Eigen::Matrix3d r = svd.matrixV() * d * svd.matrixU().transpose();
  return std::sqrt((r * p - q).colwise().squaredNorm().mean());
}

}  // namespace x2q
