// What an operation is (E, C_n^k, mirror, i, S_n^k) from its matrix, with the
// order read exactly from the atom images rather than guessed from an angle.
#include <cmath>
#include <numbers>
#include <numeric>

#include "analysis/symmetry/symmetry_detail.hpp"

namespace x2q::symmetry_detail {
namespace {

// Order of the permutation: the lcm of its cycle lengths (capped: a finite
// point group of n atoms has no element of order above 2n).
long permutation_order(const std::vector<int>& image) {
  const std::size_t n = image.size();
  const long cap = 4 * static_cast<long>(n) + 4;
  std::vector<char> seen(n, 0);
  long order = 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (seen[i]) continue;
    long len = 0;
    for (std::size_t j = i; !seen[j]; j = static_cast<std::size_t>(image[j])) {
      seen[j] = 1;
      ++len;
    }
    order = std::lcm(order, len);
    if (order > cap) return cap;
  }
  return order;
}

// Sign fixed so that the first clearly non-zero component is positive.
bool canonical(Eigen::Vector3d& axis) {
  for (int c = 0; c < 3; ++c) {
    if (std::fabs(axis[c]) < 1e-6) continue;
    if (axis[c] < 0) {
      axis = -axis;
      return true;
    }
    return false;
  }
  return false;
}

}  // namespace

void describe_operation(SymmetryOperation& op) {
  const bool proper = op.proper();
  long order = permutation_order(op.image);
  // An improper operation of odd permutation order (a planar molecule's own
  // plane among them) needs twice that to give the identity.
  if (!proper && order % 2 == 1) order *= 2;

  // The matrix as a turn by theta about axis, followed for an improper one by
  // the mirror normal to the axis: -R is then the turn by theta + pi.
  const Eigen::AngleAxisd turn(proper ? op.matrix : Eigen::Matrix3d(-op.matrix));
  Eigen::Vector3d axis = turn.axis();
  double theta = turn.angle() + (proper ? 0.0 : std::numbers::pi);
  if (canonical(axis)) theta = -theta;
  const double two_pi = 2.0 * std::numbers::pi;
  theta = std::fmod(std::fmod(theta, two_pi) + two_pi, two_pi);

  long k = std::lround(theta / two_pi * static_cast<double>(order)) % order;
  if (k == 0) {
    op.n = op.k = 1;
    op.kind = proper ? OperationKind::Identity : OperationKind::Reflection;
    op.axis = proper ? Eigen::Vector3d::Zero() : axis;
    return;
  }
  const long g = std::gcd(k, order);
  const long n = order / g;
  k /= g;
  if (proper) {
    op.kind = OperationKind::Rotation;
  } else if (n == 2) {
    op.kind = OperationKind::Inversion;
    op.n = op.k = 1;
    op.axis = Eigen::Vector3d::Zero();
    return;
  } else {
    op.kind = OperationKind::ImproperRotation;
    // sigma C_n^k is S_n^k for odd k; for odd n and even k it is S_n^(k+n).
    if (k % 2 == 0) k += n;
  }
  op.n = static_cast<int>(n);
  op.k = static_cast<int>(k);
  op.axis = axis;
}

}  // namespace x2q::symmetry_detail
