// The hindered rotor against independent oracles: the free-rotor closed form,
// the harmonic and Mathieu limits of a high barrier, a finite-difference grid
// solution of the same Schroedinger equation, the convergence of Q in the
// basis size, and thermal functions against numerical derivatives of ln Q.
#include "analysis/rotors/hindered_rotor.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using x2q::HinderedRotor;
using x2q::TorsionPotential;

// CODATA 2018, SI.
constexpr double kH = 6.62607015e-34, kK = 1.380649e-23, kC = 299792458.0, kAmu = 1.66053906660e-27;
constexpr double kR = kK * 6.02214076e23;
constexpr double kPi = std::numbers::pi;
constexpr double kCm1PerKj = 83.5934722;  // 1 kJ/mol in cm-1
// B = h / (8 pi^2 c I) in cm-1 for I in amu angstrom^2.
double b_of(double inertia) { return kH / (8 * kPi * kPi * kC * inertia * kAmu * 1e-20) / 100.0; }

TEST(HinderedRotor, FreeRotorMatchesTheClosedFormPartitionFunction) {
  for (const double inertia : {1.6, 3.0, 40.0})
    for (const int sigma : {1, 2, 3})
      for (const double t : {100.0, 298.15, 1500.0}) {
        const HinderedRotor r{inertia, sigma, TorsionPotential{}};
        const auto sp = x2q::rotor_levels(r, t);
        const auto th = x2q::rotor_thermo(sp, sigma, t);
        const double q = std::sqrt(8 * kPi * kPi * kPi * inertia * kAmu * 1e-20 * kK * t) / (sigma * kH);
        EXPECT_NEAR(th.q / q, 1.0, 1e-9) << "I " << inertia << " sigma " << sigma << " T " << t;
        // Classical equipartition of one rotational degree of freedom.
        EXPECT_NEAR(th.cp, kR / 2, 1e-6);
        EXPECT_NEAR(th.h, kR * t / 2 / 1000, 1e-9);
        EXPECT_NEAR(th.s, kR * (std::log(q) + 0.5), 1e-6);
      }
}

TEST(HinderedRotor, FreeRotorLevelsAreBmSquaredTwiceOver) {
  const HinderedRotor r{3.0, 1, TorsionPotential{}};
  const auto sp = x2q::rotor_levels(r, 300.0);
  const double b = b_of(3.0);
  EXPECT_NEAR(sp.b, b, 1e-9);
  EXPECT_NEAR(sp.levels[0], 0.0, 1e-9);
  for (int m = 1; m <= 5; ++m) {
    EXPECT_NEAR(sp.levels[2 * m - 1], b * m * m, 1e-8);
    EXPECT_NEAR(sp.levels[2 * m], b * m * m, 1e-8);
  }
}

TEST(HinderedRotor, HighBarrierGivesHarmonicLevelsWithTheMathieuCorrection) {
  // V0 = 1e5 cm-1: levels come in sigma-fold groups at hbar omega (v + 1/2),
  // hbar omega = sigma (B V0)^(1/2) (i.e. omega = sigma (V0 / 2I)^(1/2)), lowered
  // by B sigma^2 (2v^2 + 2v + 1) / 16 (the Mathieu asymptotic expansion, DLMF 28.8.1).
  const double v0 = 1e5;
  for (const int sigma : {1, 2, 3}) {
    const HinderedRotor r{3.0, sigma, TorsionPotential::cosine(v0 / kCm1PerKj, sigma)};
    const auto sp = x2q::rotor_levels(r, 300.0);
    const double b = b_of(3.0);
    const double hw = sigma * std::sqrt(b * v0);
    for (int v = 0; v <= 3; ++v)
      for (int j = 0; j < sigma; ++j) {
        const double e = sp.levels[static_cast<std::size_t>(sigma * v + j)];
        EXPECT_NEAR(e / (hw * (v + 0.5)), 1.0, 0.015) << "sigma " << sigma << " v " << v;
        EXPECT_NEAR(e, hw * (v + 0.5) - b * sigma * sigma * (2 * v * v + 2 * v + 1) / 16.0, 1.0)
            << "sigma " << sigma << " v " << v;
      }
  }
}

// H = -B d2/dphi2 + V on a periodic grid, fourth-order differences.
std::vector<double> grid_levels(double b, const TorsionPotential& v, int n) {
  const double h = 2 * kPi / n;
  const double c = b / (12 * h * h);
  Eigen::MatrixXd m = Eigen::MatrixXd::Zero(n, n);
  for (int j = 0; j < n; ++j) {
    m(j, j) = 30 * c + v.value(j * h) * kCm1PerKj;
    m(j, (j + 1) % n) = m(j, (j + n - 1) % n) = -16 * c;
    m(j, (j + 2) % n) = m(j, (j + n - 2) % n) = c;
  }
  const Eigen::VectorXd e = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(m, Eigen::EigenvaluesOnly).eigenvalues();
  return {e.data(), e.data() + n};
}

TEST(HinderedRotor, MidBarrierLevelsAgreeWithAGridSolution) {
  TorsionPotential asym;  // sine terms too: the complex Hamiltonian
  asym.a = {0.2, 0.0, -4.0};
  asym.b = {0.3, 0.0, -0.2};
  asym.c0 = 3.8;
  const TorsionPotential potentials[] = {TorsionPotential::cosine(8.0, 3), asym};
  for (const auto& v : potentials) {
    const HinderedRotor r{3.0, 3, v};
    const auto sp = x2q::rotor_levels(r, 300.0);
    auto grid = grid_levels(sp.b, v, 720);
    double vmin = 1e300;
    for (int g = 0; g < 7200; ++g) vmin = std::min(vmin, v.value(2 * kPi * g / 7200) * kCm1PerKj);
    for (auto& e : grid) e -= vmin;
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(sp.levels[i], grid[i], 0.02) << "level " << i;
    double zq = 0, zg = 0;
    for (const double e : grid) zg += std::exp(-1.438776877 * (e - grid[0]) / 300.0);
    zq = x2q::rotor_thermo(sp, 1, 300.0).q;
    EXPECT_NEAR(zq / zg, 1.0, 1e-5);
  }
}

TEST(HinderedRotor, PartitionFunctionIsConvergedAtTheBasisCriterion) {
  const HinderedRotor rotors[] = {{3.0, 3, TorsionPotential::cosine(8.0, 3)},
                                  {40.0, 2, TorsionPotential::cosine(25.0, 2)},
                                  {1.0, 1, TorsionPotential{}}};
  for (const auto& r : rotors) {
    const double tmax = 2000.0;
    const int m = x2q::rotor_basis_mmax(r, tmax);
    const auto at = x2q::rotor_levels(r, tmax);
    const auto twice = x2q::rotor_levels(r, tmax, 2 * m);
    EXPECT_EQ(at.mmax, m);
    for (const double t : {300.0, tmax})
      EXPECT_NEAR(x2q::rotor_thermo(at, r.sigma, t).q / x2q::rotor_thermo(twice, r.sigma, t).q, 1.0, 1e-10);
    // A basis that stops well short of the criterion is visibly wrong at tmax.
    const auto small = x2q::rotor_levels(r, tmax, m / 3);
    EXPECT_GT(std::abs(x2q::rotor_thermo(small, r.sigma, tmax).q / x2q::rotor_thermo(at, r.sigma, tmax).q - 1.0), 1e-4);
  }
}

TEST(HinderedRotor, EntropyAndHeatCapacityAreTheDerivativesOfLnQ) {
  const HinderedRotor r{3.0, 3, TorsionPotential::cosine(8.0, 3)};
  const auto sp = x2q::rotor_levels(r, 1100.0);
  for (const double t : {150.0, 298.15, 1000.0}) {
    const double d = 1e-3 * t;
    auto lnq = [&](double x) { return std::log(x2q::rotor_thermo(sp, 3, x).q); };
    const auto th = x2q::rotor_thermo(sp, 3, t);
    const double u = kR * t * t * (lnq(t + d) - lnq(t - d)) / (2 * d);  // J/mol
    EXPECT_NEAR(th.h * 1000, u, 1e-5 * std::abs(u) + 1e-6);
    EXPECT_NEAR(th.s, kR * lnq(t) + u / t, 1e-6 * th.s);
    const double cp = (x2q::rotor_thermo(sp, 3, t + d).h - x2q::rotor_thermo(sp, 3, t - d).h) * 1000 / (2 * d);
    EXPECT_NEAR(th.cp, cp, 1e-4 * cp);
  }
}

TEST(HinderedRotor, HarmonicOscillatorHandValues) {
  // nu = 1000 cm-1, T = 298.15 K: x = hc nu / kT = 4.825682.
  const auto ho = x2q::harmonic_thermo(1000.0, 298.15);
  EXPECT_NEAR(ho.s, 0.391392, 1e-6);
  EXPECT_NEAR(ho.cp, 1.578265, 1e-6);
  EXPECT_NEAR(ho.h, 0.0967294, 1e-7);
  EXPECT_NEAR(ho.q, 1.0 / (1.0 - std::exp(-4.825682)), 1e-6);
  // Classical limit: Cp -> R, S -> R (1 + ln(kT / h c nu)).
  const auto hot = x2q::harmonic_thermo(1.0, 5000.0);
  EXPECT_NEAR(hot.cp, kR, 1e-4);
  EXPECT_NEAR(hot.s, kR * (1 + std::log(5000.0 / 1.438776877)), 1e-4);
}

TEST(HinderedRotor, DeepWellRotorAgainstItsOwnHarmonicFrequencyChangesAlmostNothing) {
  // Barrier 300 kJ/mol: at 300 K the rotor is the harmonic oscillator of its
  // wells (sigma of them, cancelled by 1/sigma); what is left is anharmonicity,
  // the zero-point energy lower by B sigma^2 / 16.
  const double v0 = 300.0;
  const HinderedRotor r{3.0, 3, TorsionPotential::cosine(v0, 3)};
  const double b = b_of(3.0);
  const double nu = 3 * std::sqrt(b * v0 * kCm1PerKj);
  const auto c = x2q::compare_rotor_with_harmonic(r, nu, {100.0, 300.0});
  ASSERT_EQ(c.at.size(), 2u);
  for (const auto& x : c.at) {
    EXPECT_NEAR(x.ds, 0.0, 0.05) << x.t;
    EXPECT_NEAR(x.dcp, 0.0, 0.05) << x.t;
    EXPECT_NEAR(x.dh, 0.0, 0.01) << x.t;
  }
  EXPECT_NEAR(c.dzpe * kCm1PerKj, -b * 9 / 16.0, 0.05 * b * 9 / 16.0);
  EXPECT_NEAR(c.zpe_harmonic * kCm1PerKj, nu / 2, 1e-6);
}

TEST(HinderedRotor, LowBarrierRotorAgainstATorsionalModeGainsEntropy) {
  // Free rotor at 298.15 K against a 200 cm-1 mode: the closed forms of both.
  const HinderedRotor r{3.0, 3, TorsionPotential{}};
  const auto c = x2q::compare_rotor_with_harmonic(r, 200.0, {298.15});
  const double t = 298.15;
  const double q = std::sqrt(8 * kPi * kPi * kPi * 3.0 * kAmu * 1e-20 * kK * t) / (3 * kH);
  const double x = 1.438776877 * 200.0 / t;
  const double s_ho = kR * (x / std::expm1(x) - std::log(1 - std::exp(-x)));
  EXPECT_NEAR(c.at[0].ds, kR * (std::log(q) + 0.5) - s_ho, 1e-5);
  EXPECT_NEAR(c.dzpe * kCm1PerKj, -100.0, 1e-6);
}

TEST(HinderedRotor, RejectsWhatIsNotARotor) {
  EXPECT_THROW(x2q::rotor_levels({0.0, 3, {}}, 300.0), std::invalid_argument);
  EXPECT_THROW(x2q::rotor_levels({3.0, 0, {}}, 300.0), std::invalid_argument);
  EXPECT_THROW(x2q::rotor_levels({3.0, 3, {}}, 0.0), std::invalid_argument);
  const auto sp = x2q::rotor_levels({3.0, 3, {}}, 300.0);
  EXPECT_THROW(x2q::rotor_thermo(sp, 3, 600.0), std::invalid_argument);  // beyond the basis
  EXPECT_THROW(x2q::harmonic_thermo(-5.0, 300.0), std::invalid_argument);
}

}  // namespace
