#include "analysis/thermochemistry/wigner.hpp"

#include <cmath>
#include <stdexcept>

#include "chem/constants.hpp"

namespace x2q {

double wigner_factor(double imag_freq, double t) {
  if (!(t > 0.0)) throw std::invalid_argument("Wigner factor: temperature must be positive");
  // The sign is how an output marks the frequency imaginary; the magnitude is what counts.
  const double u = phys::c2 * std::abs(imag_freq) / t;
  return 1.0 + u * u / 24.0;
}

std::vector<double> wigner_factors(double imag_freq, const std::vector<double>& temps) {
  std::vector<double> k;
  k.reserve(temps.size());
  for (const double t : temps) k.push_back(wigner_factor(imag_freq, t));
  return k;
}

}  // namespace x2q
