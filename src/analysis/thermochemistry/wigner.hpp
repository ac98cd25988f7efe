#pragma once
// The Wigner tunnelling correction of a transition state.
#include <vector>

namespace x2q {

// kappa(T) = 1 + (h c nu / k T)^2 / 24 for the magnitude nu (cm-1) of the
// imaginary frequency; one value per temperature (K, > 0), in the order given.
double wigner_factor(double imag_freq, double t);
std::vector<double> wigner_factors(double imag_freq, const std::vector<double>& temps);

}  // namespace x2q
