// The torsional fits: synthetic scans with known coefficients (with and
// without noise), the refusals, the run's energy units, and the real
// butadiene methyl scan against its own highest point.
#include "analysis/rotors/torsion_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "chem/constants.hpp"
#include "chem/units.hpp"
#include "readers/gaussian/read_gaussian_scan.hpp"
#include "support/test_dirs.hpp"

namespace {

using x2q::fit_torsion;
using x2q::TorsionFitError;

constexpr double kHartreeKj = 2625.49963948;  // CODATA 2018 hartree, kJ/mol
constexpr double kDeg = std::numbers::pi / 180.0;

struct Scan {
  std::vector<double> angle, energy;
};

// Points every `step` degrees over a turn from `start`, energies in hartree
// from V(phi) in kJ/mol, plus Gaussian noise of `noise` kJ/mol.
template <class V>
Scan synthetic(V v, double start, double step, double noise = 0.0, unsigned seed = 7) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> n(0.0, 1.0);
  Scan s;
  for (double a = 0.0; a <= 360.0 + 1e-9; a += step) {
    s.angle.push_back(start + a);
    const double e = v(a * kDeg) + (a == 0.0 ? 0.0 : noise * n(gen));
    s.energy.push_back(-155.0 + e / kHartreeKj);
  }
  return s;
}

TEST(TorsionFit, PureThreefoldCosineIsRecoveredByBothForms) {
  const auto s = synthetic([](double p) { return 6.0 / 2.0 * (1.0 - std::cos(3.0 * p)); }, 120.59, 30.0);
  const auto f = fit_torsion(s.angle, s.energy, 3);
  EXPECT_NEAR(f.cosine.v0, 6.0, 1e-9);
  EXPECT_NEAR(f.cosine.rms, 0.0, 1e-9);
  EXPECT_EQ(f.fourier.terms, 3);  // K = 1 and 2 gain nothing; K = 3 fits exactly
  EXPECT_NEAR(f.fourier.potential.a[2], -3.0, 1e-9);
  EXPECT_NEAR(f.fourier.barrier, 6.0, 1e-6);
  EXPECT_NEAR(std::abs(std::remainder(f.fourier.barrier_at, 120.0)), 60.0, 0.05);
  EXPECT_NEAR(f.fourier.lowest, 0.0, 1e-9);
}

TEST(TorsionFit, NoisyFourierScanGivesBackItsCoefficientsAndTermCount) {
  // Known series obeying sum k b_k = 0; the noise is 0.01 kJ/mol.
  const double a[] = {-0.30, 0.20, -3.00};
  const double b[] = {0.10, 0.05, -(0.10 + 2 * 0.05) / 3.0};
  auto v = [&](double p) {
    double s = 0;
    for (int k = 1; k <= 3; ++k) s += a[k - 1] * (std::cos(k * p) - 1.0) + b[k - 1] * std::sin(k * p);
    return s;
  };
  const auto s = synthetic(v, -60.0, 15.0, 0.01);
  const auto f = fit_torsion(s.angle, s.energy, 3);
  ASSERT_EQ(f.fourier.terms, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(f.fourier.potential.a[k], a[k], 0.01) << "a" << k + 1;
    EXPECT_NEAR(f.fourier.potential.b[k], b[k], 0.01) << "b" << k + 1;
  }
  EXPECT_NEAR(f.fourier.potential.derivative(0.0), 0.0, 1e-9);  // the constraint holds exactly
  EXPECT_NEAR(f.fourier.potential.value(0.0), 0.0, 1e-12);
  EXPECT_GT(f.fourier.rms, 0.004);  // of the order of the noise, not fitted away
  EXPECT_LT(f.fourier.rms, 0.02);
  double vmax = 0;
  for (int g = 0; g < 36000; ++g) vmax = std::max(vmax, v(g * 0.01 * kDeg));
  EXPECT_NEAR(f.fourier.barrier, vmax, 0.02);
}

TEST(TorsionFit, RefusesWhatCannotBeARotorPotential) {
  struct Case {
    const char* name;
    Scan scan;
    int sigma;
  };
  const Case table[] = {
      // Starts at the top: V0 comes out negative.
      {"start at a maximum", synthetic([](double p) { return 3.0 * (1.0 + std::cos(3.0 * p)) - 6.0; }, 0.0, 30.0), 3},
      {"two points", Scan{{0.0, 30.0}, {-155.0, -154.999}}, 3},
      {"only the cosine's minima", Scan{{0.0, 120.0, 240.0, 360.0}, {-155.0, -155.0, -155.0, -155.0}}, 3},
  };
  for (const auto& c : table)
    EXPECT_THROW(fit_torsion(c.scan.angle, c.scan.energy, c.sigma), TorsionFitError) << c.name;
}

TEST(TorsionFit, FourierFitGoingBelowTheStartIsRefused) {
  // A twofold potential whose minima sit 40 degrees from the start: the start is
  // not the minimum, though the cosine form alone would not notice.
  const auto s = synthetic(
      [](double p) { return 4.0 * (1.0 - std::cos(2.0 * (p - 40 * kDeg))) - 4.0 * (1.0 - std::cos(80 * kDeg)); }, 0.0,
      20.0);
  EXPECT_THROW(fit_torsion(s.angle, s.energy, 1), TorsionFitError);
}

TEST(TorsionFit, ButadieneMethylBarrierMatchesTheScansHighestPoint) {
  GAUSSIAN_OR_SKIP();
  const auto scan = x2q::read_gaussian_scan((x2qtest::gaussian_dir() / "butadiene12_scan_1_2.log").string());
  std::vector<double> angle, energy;
  double top = -1e300;
  for (const auto& p : scan.points) {
    angle.push_back(p.angle);
    energy.push_back(p.energy);
    top = std::max(top, p.energy);
  }
  const double highest = (top - energy.front()) * kHartreeKj;  // 6.689 kJ/mol, at 60, 180 and 300 degrees
  const auto f = fit_torsion(angle, energy, 3);
  // The points fix the top (three of them sit on it): the fit cannot move it far.
  EXPECT_NEAR(f.fourier.barrier, highest, 0.01);
  EXPECT_NEAR(std::abs(std::remainder(f.fourier.barrier_at, 120.0)), 60.0, 1.0);
  EXPECT_LT(f.fourier.rms, 0.01);
  EXPECT_GE(f.fourier.terms, 6);  // a cos 6 phi term flattens the methyl's wells
  EXPECT_NEAR(f.cosine.v0, highest, 0.3);
  EXPECT_GT(f.cosine.rms, 10 * f.fourier.rms);
  RecordProperty("barrier_kJ_per_mol", std::to_string(f.fourier.barrier));
}

}  // namespace
