#pragma once
// The unsymmetrical Eckart tunnelling correction of a transition state: the
// one-dimensional Eckart barrier (Johnston and Heicklen, J. Phys. Chem. 66
// (1962) 532) fitted to the imaginary frequency and the two barriers at 0 K,
// its transmission probability integrated over energy with the Boltzmann weight.
#include <vector>

namespace x2q {

// ln P(E) of the Eckart barrier of imaginary frequency nu (cm-1, its magnitude)
// and barriers v_forward, v_reverse (kJ/mol, both > 0), at the energy e
// (kJ/mol) above the higher of the two sides; -infinity at or below it.
double eckart_log_transmission(double imag_freq, double v_forward, double v_reverse, double e);

// kappa(T) = exp(V1/RT) / RT * integral over E >= 0 of P(E) exp(-E/RT), with E
// and V1 (the smaller barrier) measured from the higher side; the same in
// either direction. Throws std::invalid_argument for a barrier that is not
// positive, a frequency of zero or a temperature that is not positive.
double eckart_factor(double imag_freq, double v_forward, double v_reverse, double t);
std::vector<double> eckart_factors(double imag_freq, double v_forward, double v_reverse,
                                   const std::vector<double>& temps);

}  // namespace x2q
