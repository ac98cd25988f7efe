// The Eckart factor against values worked out elsewhere and against the
// closed forms it must approach.
#include "analysis/thermochemistry/eckart.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "analysis/thermochemistry/wigner.hpp"
#include "chem/constants.hpp"

namespace {

// Arkane's tunnelling test: nu 2017.96 cm-1; E0 of reactants, TS and products
// -295.563, -12.7411 and -263.7464 kJ/mol.
constexpr double kNu = 2017.96;
constexpr double kForward = -12.7411 - -295.563, kReverse = -12.7411 - -263.7464;

TEST(Eckart, AgreesWithIndependentValues) {
  struct Case {
    double t, kappa, rel;
  };
  // 500-2000 K: Arkane's own values (its coarser energy grid: agreement to 5e-4).
  // 300 K: the integral to convergence, 1.158e7 (Arkane's subtraction loses it).
  for (const Case& c : {Case{500, 7.69349, 5e-4}, Case{1000, 1.46551, 5e-4}, Case{1500, 1.18111, 5e-4},
                        Case{2000, 1.09858, 5e-4}, Case{300, 1.158e7, 1e-3}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(x2q::eckart_factor(kNu, kForward, kReverse, c.t) / c.kappa, 1.0, c.rel);
    // Microscopic reversibility: the same factor from the products' side.
    EXPECT_NEAR(x2q::eckart_factor(-kNu, kReverse, kForward, c.t) / c.kappa, 1.0, c.rel);
  }
}

TEST(Eckart, TransmissionWithoutTheSubtraction) {
  // Where 1 - (...) is still accurate the two forms agree; far below the top the
  // logarithm goes on where the subtraction gives 0.
  const double hnu = kNu / x2q::phys::kjmol_wavenumber;
  const double v1 = kReverse, v2 = kForward;
  const double a1 = 2 * std::numbers::pi * v1 / hnu, a2 = 2 * std::numbers::pi * v2 / hnu;
  const double s = 1 / std::sqrt(a1) + 1 / std::sqrt(a2);
  for (double e : {200.0, 240.0, 251.0, 260.0, 300.0}) {
    const double xi = e / v1;
    const double ta = 2 * std::sqrt(a1 * xi) / s, tb = 2 * std::sqrt((xi - 1) * a1 + a2) / s;
    const double td = 2 * std::sqrt(a1 * a2 - std::numbers::pi * std::numbers::pi / 4);
    const double p = 1 - (std::cosh(ta - tb) + std::cosh(td)) / (std::cosh(ta + tb) + std::cosh(td));
    EXPECT_NEAR(std::exp(x2q::eckart_log_transmission(kNu, kForward, kReverse, e)) / p, 1.0, 1e-6) << e;
  }
  const double deep = x2q::eckart_log_transmission(kNu, kForward, kReverse, 20.0);
  EXPECT_TRUE(std::isfinite(deep));
  EXPECT_LT(deep, std::log(1e-16));
  EXPECT_TRUE(std::isinf(x2q::eckart_log_transmission(kNu, kForward, kReverse, 0.0)));
}

TEST(Eckart, ClosedFormLimits) {
  // A tall symmetric barrier is a parabola near its top, where the weight lies
  // when u = h nu / kT < 2 pi: Bell's kappa = (u/2) / sin(u/2).
  for (const double t : {400.0, 800.0, 1600.0}) {
    const double u = x2q::phys::c2 * 1000.0 / t;
    const double bell = (u / 2) / std::sin(u / 2);
    EXPECT_NEAR(x2q::eckart_factor(1000.0, 2.0e4, 2.0e4, t) / bell, 1.0, 2e-3) << t;
  }
  // High temperature: kappa - 1 goes to the Wigner term u^2 / 24.
  const double t = 2.0e4;
  const double w = x2q::wigner_factor(1000.0, t) - 1;
  EXPECT_NEAR((x2q::eckart_factor(1000.0, 2.0e4, 2.0e4, t) - 1) / w, 1.0, 2e-2);
  EXPECT_THROW(x2q::eckart_factor(1000.0, -1.0, 10.0, 300.0), std::invalid_argument);
  EXPECT_THROW(x2q::eckart_factor(0.0, 10.0, 10.0, 300.0), std::invalid_argument);
  EXPECT_THROW(x2q::eckart_factor(1000.0, 10.0, 10.0, 0.0), std::invalid_argument);
}

}  // namespace
