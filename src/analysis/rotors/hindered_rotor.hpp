#pragma once
// The one-dimensional hindered rotor: its energy levels in the free-rotor
// basis e^{i m phi}, its thermal functions, and what it changes against
// keeping the torsional mode as a harmonic vibration.
#include <vector>

#include "analysis/rotors/torsion_fit.hpp"

namespace x2q {

struct HinderedRotor {
  double inertia = 0.0;        // reduced moment, amu angstrom^2
  int sigma = 1;               // rotor symmetry number
  TorsionPotential potential;  // kJ/mol over a full turn; no terms: a free rotor
};

struct RotorSpectrum {
  std::vector<double> levels;                    // cm-1 above the potential's lowest point, ascending, over a full turn
  int mmax = 0;                                  // the basis: |m| <= mmax
  double b = 0.0;                                // rotational constant h / (8 pi^2 c I), cm-1
  double tmax = 0.0;                             // highest temperature the basis was sized for, K
  double zpe() const { return levels.front(); }  // cm-1
};

// The basis is sized so that the free-rotor energy B mmax^2 exceeds the
// potential's range plus kBasisKT k tmax, and then kBasisMargin more m for
// every Fourier term (the potential couples m to m +- K only): every level left
// out would carry a Boltzmann weight below e^-40 at tmax, so Q is converged.
inline constexpr double kBasisKT = 40.0;
inline constexpr int kBasisMargin = 2;
int rotor_basis_mmax(const HinderedRotor& rotor, double tmax);

// Eigenvalues of H = -B d2/dphi2 + V(phi) on 0 <= phi < 2 pi; mmax 0 takes
// rotor_basis_mmax(rotor, tmax). Throws std::invalid_argument for I <= 0, sigma < 1, tmax <= 0.
RotorSpectrum rotor_levels(const HinderedRotor& rotor, double tmax, int mmax = 0);

// Molar thermal functions of one degree of freedom at temperature T, measured
// from its lowest level.
struct ModeThermo {
  double q = 0.0;   // partition function
  double s = 0.0;   // entropy, J/mol/K
  double cp = 0.0;  // heat capacity, J/mol/K (Cp = Cv for an internal mode)
  double h = 0.0;   // H(T) - H(0), kJ/mol
};

// Q = (1/sigma) sum exp(-(E_i - E_0)/kT) over the levels of a full turn.
// Throws std::invalid_argument when T is above the spectrum's tmax or not positive.
ModeThermo rotor_thermo(const RotorSpectrum& spectrum, int sigma, double t);
// A harmonic oscillator of frequency freq (cm-1, > 0).
ModeThermo harmonic_thermo(double freq, double t);

struct RotorVsHarmonic {
  double t = 0.0;
  ModeThermo rotor, harmonic;
  double ds = 0.0, dcp = 0.0, dh = 0.0;  // rotor minus harmonic: J/mol/K, J/mol/K, kJ/mol
};

struct RotorComparison {
  RotorSpectrum spectrum;
  double zpe_rotor = 0.0;           // kJ/mol: lowest level above the potential's minimum
  double zpe_harmonic = 0.0;        // kJ/mol: h c nu / 2
  double dzpe = 0.0;                // rotor minus harmonic, kJ/mol
  std::vector<RotorVsHarmonic> at;  // one per temperature, in the order given
};

// The rotor against the torsional mode `freq` (cm-1) kept as a vibration, at
// each temperature (K). An imaginary mode (freq < 0) counts as no vibration:
// the harmonic side is then zero (q 1).
RotorComparison compare_rotor_with_harmonic(const HinderedRotor& rotor, double freq, const std::vector<double>& temps);

}  // namespace x2q
