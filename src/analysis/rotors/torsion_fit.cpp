#include "analysis/rotors/torsion_fit.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "chem/constants.hpp"

namespace x2q {

double TorsionPotential::value(double phi) const {
  double v = c0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const double kp = static_cast<double>(k + 1) * phi;
    v += a[k] * std::cos(kp) + b[k] * std::sin(kp);
  }
  return v;
}

double TorsionPotential::derivative(double phi) const {
  double d = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const double n = static_cast<double>(k + 1);
    d += n * (-a[k] * std::sin(n * phi) + b[k] * std::cos(n * phi));
  }
  return d;
}

TorsionPotential TorsionPotential::cosine(double v0, int sigma) {
  TorsionPotential p;
  p.c0 = v0 / 2.0;
  p.a.assign(static_cast<std::size_t>(sigma), 0.0);
  p.b.assign(static_cast<std::size_t>(sigma), 0.0);
  p.a.back() = -v0 / 2.0;
  return p;
}

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Angles that differ from each other modulo a turn, the start's included.
int distinct_angles(const std::vector<double>& phi) {
  std::vector<double> r;
  for (const double p : phi) {
    double m = std::fmod(p, kTwoPi);
    if (m < 0) m += kTwoPi;
    r.push_back(m);
  }
  const double tol = 0.5 * std::numbers::pi / 180.0;  // half a degree
  std::sort(r.begin(), r.end());
  int n = 1;
  double last = 0.0;  // the start
  for (const double m : r) {
    if (m - last > tol && kTwoPi - m > tol) {
      ++n;
      last = m;
    }
  }
  return n;
}

struct Trial {
  Eigen::VectorXd x;  // a_1..a_K, b_1..b_K
  double rss = 0.0;
  int parameters = 0;  // free parameters the points determine
};

// Regularised incomplete beta function I_x(a, b), by its continued fraction
// (modified Lentz), for the F distribution's tail.
double incomplete_beta(double x, double a, double b) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  if (x > (a + 1.0) / (a + b + 2.0)) return 1.0 - incomplete_beta(1.0 - x, b, a);
  const double front =
      std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x)) / a;
  constexpr double tiny = 1e-300;
  double f = 1.0, c = 1.0, d = 0.0;
  for (int i = 0; i <= 400; ++i) {
    const int m = i / 2;
    double num;
    if (i == 0)
      num = 1.0;
    else if (i % 2 == 0)
      num = m * (b - m) * x / ((a + 2.0 * m - 1.0) * (a + 2.0 * m));
    else
      num = -((a + m) * (a + b + m) * x) / ((a + 2.0 * m) * (a + 2.0 * m + 1.0));
    d = 1.0 + num * d;
    d = 1.0 / (std::abs(d) < tiny ? tiny : d);
    c = 1.0 + num / c;
    if (std::abs(c) < tiny) c = tiny;
    const double cd = c * d;
    f *= cd;
    if (std::abs(1.0 - cd) < 1e-14) break;
  }
  return front * (f - 1.0);
}

// The chance that the larger of two nested fits lowers the residual this much
// by fitting noise alone: the upper tail of F = ((rss0 - rss1) / d1) / (rss1 / d2).
double f_test_p_value(double rss0, double rss1, int d1, int d2) {
  if (rss1 <= 0.0) return rss0 > 0.0 ? 0.0 : 1.0;
  if (rss0 <= rss1) return 1.0;
  const double F = ((rss0 - rss1) / d1) / (rss1 / d2);
  return incomplete_beta(d2 / (d2 + d1 * F), 0.5 * d2, 0.5 * d1);
}

// Least squares for K terms under sum k b_k = 0: the unknowns live in the null
// space of that constraint, spanned by the last 2K - 1 columns of Q in the QR
// factorisation of the constraint vector. A combination the points cannot see
// (sin K phi on a grid of K per half turn) gets no weight: the minimum-norm
// solution, with the rank as the number of free parameters.
Trial fit_terms(const std::vector<double>& phi, const std::vector<double>& v, int K) {
  const Eigen::Index n = static_cast<Eigen::Index>(phi.size());
  Eigen::MatrixXd A(n, 2 * K);
  Eigen::VectorXd y(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    y(i) = v[static_cast<std::size_t>(i)];
    for (int k = 1; k <= K; ++k) {
      A(i, k - 1) = std::cos(k * phi[static_cast<std::size_t>(i)]) - 1.0;
      A(i, K + k - 1) = std::sin(k * phi[static_cast<std::size_t>(i)]);
    }
  }
  Eigen::VectorXd c = Eigen::VectorXd::Zero(2 * K);
  for (int k = 1; k <= K; ++k) c(K + k - 1) = k;
  const Eigen::HouseholderQR<Eigen::MatrixXd> cqr(c);
  const Eigen::MatrixXd Q = cqr.householderQ() * Eigen::MatrixXd::Identity(2 * K, 2 * K);
  const Eigen::MatrixXd N = Q.rightCols(2 * K - 1);
  const Eigen::MatrixXd AN = A * N;
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(AN, Eigen::ComputeThinU | Eigen::ComputeThinV);
  svd.setThreshold(1e-9);
  Trial t;
  t.parameters = static_cast<int>(svd.rank());
  t.x = N * svd.solve(y);
  const Eigen::VectorXd r = y - A * t.x;
  t.rss = r.squaredNorm();
  return t;
}

}  // namespace

TorsionFit fit_torsion(const std::vector<double>& angle_deg, const std::vector<double>& energy_hartree, int sigma) {
  if (angle_deg.size() != energy_hartree.size())
    throw std::invalid_argument("fit_torsion: angles and energies differ in number");
  if (sigma < 1) throw std::invalid_argument("fit_torsion: rotor symmetry number below 1");
  for (std::size_t i = 0; i < angle_deg.size(); ++i)
    if (!std::isfinite(angle_deg[i]) || !std::isfinite(energy_hartree[i]))
      throw std::invalid_argument("fit_torsion: a scan point that is not a number");
  if (angle_deg.size() < 3) throw TorsionFitError("a torsional fit needs at least three scan points");
  TorsionFit fit;
  for (std::size_t i = 0; i < angle_deg.size(); ++i) {
    fit.phi.push_back((angle_deg[i] - angle_deg[0]) * std::numbers::pi / 180.0);
    fit.energy.push_back((energy_hartree[i] - energy_hartree[0]) * phys::hartree_kjmol);
  }
  const std::size_t n = fit.phi.size();

  // Cosine form: one linear parameter, closed-form least squares.
  double cc = 0.0, cy = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double u = 0.5 * (1.0 - std::cos(sigma * fit.phi[i]));
    cc += u * u;
    cy += u * fit.energy[i];
  }
  if (cc < 1e-12)
    throw TorsionFitError("every scan point sits at a minimum of the cosine form: no barrier can be fitted");
  fit.cosine.sigma = sigma;
  fit.cosine.v0 = cy / cc;
  double rss = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = fit.energy[i] - fit.cosine.v0 * 0.5 * (1.0 - std::cos(sigma * fit.phi[i]));
    rss += r * r;
  }
  fit.cosine.rms = std::sqrt(rss / static_cast<double>(n));
  if (fit.cosine.v0 < 0.0)
    throw TorsionFitError("the cosine fit gives a negative barrier (V0 = " + std::to_string(fit.cosine.v0) +
                          " kJ/mol): the scan starts at a maximum of the torsion, not at its minimum");

  // Fourier series: the start's point fits exactly by construction, so the
  // degrees of freedom are the other points.
  // Up to the highest harmonic that distinct angles can show (half their number).
  const int distinct = distinct_angles(fit.phi);
  const int dof_points = static_cast<int>(n) - 1;
  Trial best;
  int best_k = 0;
  for (int K = 1; 2 * K <= distinct; ++K) {
    Trial t = fit_terms(fit.phi, fit.energy, K);
    if (t.parameters >= dof_points) break;
    fit.fourier.rms_by_terms.push_back(std::sqrt(t.rss / static_cast<double>(n)));
    if (best_k == 0 ||
        (t.parameters > best.parameters && f_test_p_value(best.rss, t.rss, t.parameters - best.parameters,
                                                          dof_points - t.parameters) < kFourierSignificance)) {
      best = std::move(t);
      best_k = K;
    }
    if (std::sqrt(best.rss / static_cast<double>(n)) <= kFourierFloor) break;
  }
  if (best_k == 0)
    throw TorsionFitError("the scan has too few distinct angles for a Fourier fit (" + std::to_string(distinct) + ")");
  FourierFit& f = fit.fourier;
  f.terms = best_k;
  f.rms = std::sqrt(best.rss / static_cast<double>(n));
  f.potential.a.assign(best.x.data(), best.x.data() + best_k);
  f.potential.b.assign(best.x.data() + best_k, best.x.data() + 2 * best_k);
  f.potential.c0 = 0.0;
  for (const double ak : f.potential.a) f.potential.c0 -= ak;

  // Highest and lowest over a turn, on a 0.05-degree grid (the error of the
  // grid is far below the residual of any real scan).
  constexpr int kGrid = 7200;
  f.barrier = -1e300;
  f.lowest = 1e300;
  for (int g = 0; g < kGrid; ++g) {
    const double p = kTwoPi * g / kGrid;
    const double v = f.potential.value(p);
    if (v > f.barrier) {
      f.barrier = v;
      f.barrier_at = p * 180.0 / std::numbers::pi;
    }
    f.lowest = std::min(f.lowest, v);
  }
  const double tol = std::max(kBelowStartTolerance, 2.0 * f.rms);
  if (f.lowest < -tol)
    throw TorsionFitError("the Fourier fit goes " + std::to_string(-f.lowest) +
                          " kJ/mol below the scan's start (a negative barrier from the start): the geometry "
                          "is not the torsion's minimum");
  return fit;
}

}  // namespace x2q
