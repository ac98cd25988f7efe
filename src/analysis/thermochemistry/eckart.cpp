#include "analysis/thermochemistry/eckart.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "chem/constants.hpp"

namespace x2q {

namespace {

constexpr double kPi = std::numbers::pi;

// ln sinh x for x > 0, without overflow and without losing small x.
double log_sinh(double x) {
  if (x < 1.0) return std::log(std::sinh(x));
  return x - std::numbers::ln2 + std::log1p(-std::exp(-2.0 * x));
}

double log_cosh(double x) {
  x = std::abs(x);
  return x - std::numbers::ln2 + std::log1p(std::exp(-2.0 * x));
}

double log_add(double a, double b) {
  const double m = std::max(a, b);
  return m + std::log1p(std::exp(std::min(a, b) - m));
}

double kj_per_wavenumber() { return 1.0 / phys::kjmol_wavenumber; }

void require(double imag_freq, double v_forward, double v_reverse) {
  if (!(std::abs(imag_freq) > 0.0)) throw std::invalid_argument("Eckart factor: the imaginary frequency is zero");
  if (!(v_forward > 0.0) || !(v_reverse > 0.0))
    throw std::invalid_argument("Eckart factor: both barriers must be positive");
}

}  // namespace

double eckart_log_transmission(double imag_freq, double v_forward, double v_reverse, double e) {
  require(imag_freq, v_forward, v_reverse);
  if (!(e > 0.0)) return -std::numeric_limits<double>::infinity();
  const double hnu = std::abs(imag_freq) * kj_per_wavenumber();
  const double v1 = std::min(v_forward, v_reverse), v2 = std::max(v_forward, v_reverse);
  const double alpha1 = 2.0 * kPi * v1 / hnu, alpha2 = 2.0 * kPi * v2 / hnu;
  const double xi = e / v1;
  const double scale = 1.0 / std::sqrt(alpha1) + 1.0 / std::sqrt(alpha2);
  const double two_pi_a = 2.0 * std::sqrt(alpha1 * xi) / scale;
  // (xi - 1) alpha1 + alpha2 >= alpha2 - alpha1 >= 0 above the higher side.
  const double two_pi_b = 2.0 * std::sqrt((xi - 1.0) * alpha1 + alpha2) / scale;
  // P = 1 - (cosh 2pi(a-b) + cosh 2pi d) / (cosh 2pi(a+b) + cosh 2pi d), written as
  // 2 sinh 2pi a sinh 2pi b / (cosh 2pi(a+b) + cosh 2pi d): the difference of two
  // numbers near 1 loses every P below about 1e-16, just where the weight is largest.
  const double d2 = alpha1 * alpha2 - kPi * kPi / 4.0;
  const double log_sum = [&] {
    const double s = two_pi_a + two_pi_b;
    if (d2 >= 0.0) return log_add(log_cosh(s), log_cosh(2.0 * std::sqrt(d2)));
    // 2 pi d imaginary (a barrier too thin to hold a quantum): cosh becomes cos.
    return log_cosh(s) + std::log1p(std::cos(2.0 * std::sqrt(-d2)) / std::cosh(std::min(s, 700.0)));
  }();
  return std::numbers::ln2 + log_sinh(two_pi_a) + log_sinh(two_pi_b) - log_sum;
}

double eckart_factor(double imag_freq, double v_forward, double v_reverse, double t) {
  require(imag_freq, v_forward, v_reverse);
  if (!(t > 0.0)) throw std::invalid_argument("Eckart factor: temperature must be positive");
  const double rt = phys::gas_constant * t / 1000.0;  // kJ/mol
  const double v1 = std::min(v_forward, v_reverse);
  // x = E/RT from the higher side; the integrand exp(ln P - x + V1/RT) falls as
  // e^-x beyond the barrier top (where the peak lies at or below), so 60 past
  // the top is enough to 1e-26.
  const double top = v1 / rt;
  auto f = [&](double x) {
    return x <= 0.0 ? 0.0 : std::exp(eckart_log_transmission(imag_freq, v_forward, v_reverse, x * rt) - x + top);
  };
  // P grows as sqrt(E) from the higher side: in s = sqrt(x) the integrand
  // 2 s f(s^2) is smooth, and Simpson's rule converges at its usual rate.
  auto g = [&](double s) { return 2.0 * s * f(s * s); };
  const double upper = std::sqrt(top + 60.0);
  // Composite Simpson, halving the step until two estimates agree.
  int n = 256;
  double h = upper / n;
  double ends = g(0.0) + g(upper), odd = 0.0, even = 0.0;
  for (int i = 1; i < n; ++i) (i % 2 ? odd : even) += g(i * h);
  double estimate = h / 3.0 * (ends + 4.0 * odd + 2.0 * even);
  for (int round = 0; round < 16; ++round) {
    even += odd;
    odd = 0.0;
    n *= 2;
    h /= 2.0;
    for (int i = 1; i < n; i += 2) odd += g(i * h);
    const double next = h / 3.0 * (ends + 4.0 * odd + 2.0 * even);
    const bool converged = std::abs(next - estimate) <= 1e-10 * std::abs(next);
    estimate = next;
    if (converged && round >= 2) break;
  }
  return estimate;
}

std::vector<double> eckart_factors(double imag_freq, double v_forward, double v_reverse,
                                   const std::vector<double>& temps) {
  std::vector<double> k;
  k.reserve(temps.size());
  for (const double t : temps) k.push_back(eckart_factor(imag_freq, v_forward, v_reverse, t));
  return k;
}

}  // namespace x2q
