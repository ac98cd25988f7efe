#pragma once
// The torsional potential from a dihedral scan: the one-term cosine form
// V0/2 (1 - cos sigma phi) and a Fourier series, both by least squares.
#include <stdexcept>
#include <string>
#include <vector>

namespace x2q {

// A potential in the rotor angle phi (radians from the scan's start), kJ/mol:
// V(phi) = c0 + sum over k = 1..K of a[k-1] cos(k phi) + b[k-1] sin(k phi).
struct TorsionPotential {
  double c0 = 0.0;
  std::vector<double> a, b;  // same length K

  double value(double phi) const;
  double derivative(double phi) const;  // dV/dphi
  // V0/2 (1 - cos sigma phi) (sigma >= 1).
  static TorsionPotential cosine(double v0, int sigma);
};

// V(phi) = V0/2 (1 - cos sigma phi) through the points.
struct CosineFit {
  int sigma = 1;
  double v0 = 0.0;   // kJ/mol: the barrier
  double rms = 0.0;  // root-mean-square residual over the points, kJ/mol
};

// V(phi) = sum over k = 1..K of a_k (cos k phi - 1) + b_k sin k phi: zero at the
// start, with sum k b_k = 0 so that dV/dphi = 0 there (the scan starts at the
// optimised geometry, a minimum of the torsion).
struct FourierFit {
  TorsionPotential potential;        // c0 = -sum a_k
  int terms = 0;                     // K chosen
  double rms = 0.0;                  // root-mean-square residual over the points, kJ/mol
  double barrier = 0.0;              // highest V over a turn (above the start), kJ/mol
  double barrier_at = 0.0;           // where, degrees from the start
  double lowest = 0.0;               // lowest V over a turn (<= 0 up to the tolerance), kJ/mol
  std::vector<double> rms_by_terms;  // rms for K = 1, 2, ... as tried
};

struct TorsionFit {
  std::vector<double> phi;     // radians from the first point
  std::vector<double> energy;  // kJ/mol above the first point
  CosineFit cosine;
  FourierFit fourier;
};

// A scan the fits refuse: too few points, or a negative barrier (the start is
// not the torsion's minimum, so the species' geometry is not its lowest
// conformer along this torsion).
class TorsionFitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How many Fourier terms: K grows from 1 to half the number of distinct angles
// (the highest harmonic they can show), while the free parameters the points
// determine stay fewer than the points other than the start. A larger K
// replaces the best so far when the F test of the two nested fits says its
// lower residual is not noise (p below kFourierSignificance); once the best's
// rms residual is at most kFourierFloor the search ends (the points are matched
// to well below any chemical meaning). Looking past a K that does not help is
// what lets a methyl rotor's cos 3 phi term be found after K = 1, 2 gained
// nothing, and the F test is what keeps a scan's last few degrees of freedom
// from being spent on its noise.
inline constexpr double kFourierSignificance = 0.01;
inline constexpr double kFourierFloor = 1e-3;  // kJ/mol
// The Fourier fit is refused when its potential goes lower than the start by
// more than this, or twice its rms residual, whichever is larger.
inline constexpr double kBelowStartTolerance = 0.05;  // kJ/mol

// Fits both forms to the scan points (angles in degrees, unwrapped; energies
// in hartree), the rotor symmetry number sigma setting the cosine form's period.
TorsionFit fit_torsion(const std::vector<double>& angle_deg, const std::vector<double>& energy_hartree, int sigma);

}  // namespace x2q
