#include "analysis/principal_moments.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chem/isotope_mass.hpp"

namespace x2q {

std::array<double, 3> principal_moments(const std::vector<Atom>& atoms) {
  std::array<double, 3> out{};
  if (atoms.empty()) return out;
  double mass = 0;
  Eigen::Vector3d com = Eigen::Vector3d::Zero();
  for (const Atom& a : atoms) {
    const double m = isotope_mass(a.atnum);
    mass += m;
    com += m * Eigen::Vector3d(a.x, a.y, a.z);
  }
  com /= mass;
  Eigen::Matrix3d inertia = Eigen::Matrix3d::Zero();
  for (const Atom& a : atoms) {
    const double m = isotope_mass(a.atnum);
    const Eigen::Vector3d r = Eigen::Vector3d(a.x, a.y, a.z) - com;
    inertia += m * (r.squaredNorm() * Eigen::Matrix3d::Identity() - r * r.transpose());
  }
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(inertia);
  for (int k = 0; k < 3; ++k) out[k] = std::max(0.0, solver.eigenvalues()[k]);
  return out;
}

std::string moments_disagreement(const std::array<double, 3>& ours, const std::vector<double>& printed) {
  if (printed.size() != 3) return {};
  std::vector<double> theirs = printed;
  std::sort(theirs.begin(), theirs.end());
  const double largest = std::max(theirs[2], ours[2]);
  bool differ = false;
  for (std::size_t k = 0; k < 3; ++k) {
    // A moment near zero (a linear molecule's smallest) is judged against the
    // largest: its printed value is rounding.
    const double scale = std::max({theirs[k], ours[k], 1e-2 * largest});
    if (std::abs(ours[k] - theirs[k]) > kMomentAgreement * scale) differ = true;
  }
  if (!differ) return {};
  char text[400];
  std::snprintf(
      text, sizeof text,
      "principal moments %.4f %.4f %.4f amu A^2 from the geometry, %.4f %.4f %.4f printed by the program with "
      "its thermochemistry: not the geometry (or not the masses) it used",
      ours[0], ours[1], ours[2], theirs[0], theirs[1], theirs[2]);
  return text;
}

}  // namespace x2q
