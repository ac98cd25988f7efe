#include "pelvoran/principal_moments.hpp"

#include <algorithm>
#include <cmath>

namespace pelvoran {

using Mat3 = std::array<std::array<double, 3>, 3>;

void jacobi_eigen(Mat3 a, std::array<double, 3>& values, Mat3& vectors) {
  Mat3 v{};
  for (int i = 0; i < 3; ++i) v[i][i] = 1.0;
  for (int sweep = 0; sweep < 60; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
    if (off == 0.0 || off <= 1e-40 * diag) break;
    for (int p = 0; p < 2; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        // Below this the element no longer changes the diagonal in double precision.
        if (std::fabs(a[p][q]) <= 1e-18 * (std::fabs(a[p][p]) + std::fabs(a[q][q]))) {
          a[p][q] = a[q][p] = 0.0;
          continue;
        }
        // Rotation that zeroes a[p][q] (the stable form of the angle).
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (int k = 0; k < 3; ++k) {  // columns p and q
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {  // rows p and q
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        a[p][q] = a[q][p] = 0.0;
        for (int k = 0; k < 3; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
    }
  }
  for (int k = 0; k < 3; ++k) {
    values[k] = a[k][k];
    for (int i = 0; i < 3; ++i) vectors[k][i] = v[i][k];
  }
}

Inertia principal_moments(const std::vector<Atom>& atoms) {
  Inertia out;
  double total = 0.0;
  for (const auto& a : atoms) {
    total += a.mass;
    out.com[0] += a.mass * a.x;
    out.com[1] += a.mass * a.y;
    out.com[2] += a.mass * a.z_coord;
  }
  if (total > 0.0)
    for (double& c : out.com) c /= total;

  Mat3 tensor{};
  for (const auto& a : atoms) {
    const std::array<double, 3> r{a.x - out.com[0], a.y - out.com[1], a.z_coord - out.com[2]};
    out.centred.push_back(r);
    const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) tensor[i][j] += a.mass * ((i == j ? r2 : 0.0) - r[i] * r[j]);
  }

  std::array<double, 3> values{};
  Mat3 vectors{};
  jacobi_eigen(tensor, values, vectors);

  // The eigenvalues carry an error of about 1e-16 of the largest moment, which
  // would swamp the small moment of a nearly linear molecule. The axes are
  // accurate, and a moment is stationary in its axis, so each moment is summed
  // again as the mass-weighted squared distances from its axis: a sum of
  // non-negative terms, accurate to its own size.
  std::array<int, 3> order{0, 1, 2};
  std::array<double, 3> moment{};
  for (int k = 0; k < 3; ++k) {
    const auto& n = vectors[k];
    double sum = 0.0;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      const auto& r = out.centred[i];
      const double cx = r[1] * n[2] - r[2] * n[1];
      const double cy = r[2] * n[0] - r[0] * n[2];
      const double cz = r[0] * n[1] - r[1] * n[0];
      sum += atoms[i].mass * (cx * cx + cy * cy + cz * cz);
    }
    moment[k] = sum;
  }
  std::sort(order.begin(), order.end(), [&](int i, int j) { return moment[i] < moment[j]; });

  const double floor = total * 1e-12;  // total mass times (1e-6 angstrom)^2
  for (int k = 0; k < 3; ++k) {
    const double m = moment[order[k]];
    out.moments[k] = m < floor ? 0.0 : m;
    out.axes[k] = vectors[order[k]];
  }
  return out;
}

}  // namespace pelvoran
