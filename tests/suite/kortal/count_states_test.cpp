// The state count against brute-force enumeration of states, the classical rotor
// fold against direct sums and integrals, and a large molecule against the
// Whitten-Rabinovitch approximation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/physics.hpp"
#include "kortal.hpp"
#include "support/test_dirs.hpp"

namespace {

using kortal::Dof;
using kortal::DofKind;

// Divided by a moment of inertia this gives the rotational constant: a moment of 0.6143 gives
// 27.44 cm-1.
constexpr double kB = suite::constants::rotational_b;  // cm-1 * amu * A^2

Dof vib(double f, double x = 0.0, int deg = 1) {
  Dof d;
  d.kind = DofKind::vib;
  d.frequency = f;
  d.anharmonicity = x;
  d.degeneracy = deg;
  return d;
}

Dof rotor(DofKind kind, double moment, double sigma, int dim) {
  Dof d;
  d.kind = kind;
  d.moment = moment;
  d.symmetry = sigma;
  d.dimension = dim;
  return d;
}

// The weight need not be whole: a rotor state counts 1/symmetry.
struct Lvl {
  double energy;
  double states;
};

// Levels of one degree of freedom, each state listed on its own.
std::vector<Lvl> states_of(const Dof& d, double top) {
  std::vector<Lvl> out;
  if (d.kind == DofKind::vib) {
    double prev = -1.0;
    for (int v = 0;; ++v) {
      // Energy above the v = 0 level, so the ladder starts at zero whatever the anharmonicity.
      double e = d.frequency * v + d.anharmonicity * v * (v + 1);
      // A negative anharmonicity makes the ladder turn over, and it ends at its highest rung. For
      // 500 and -20, v = 12 lies at 2880 and v = 13 back at 2860, so v = 12 is the last level.
      if (e > top || e <= prev) break;
      out.push_back({e, 1.0});
      prev = e;
    }
  } else if (d.moment == 0.0) {
    // A zero moment marks an absent rotor: one state at zero energy leaves the product of states
    // unchanged, and the division by the moment below is not reached.
    out.push_back({0.0, 1.0});
  } else if (d.dimension == 1) {
    double b = kB / d.moment;
    // Both signs of k are listed, so every level but k = 0 appears twice. The bound of 1000 must
    // stay beyond the top energy: at 27.44 cm-1 it reaches 2.7e7 cm-1.
    for (int k = -1000; k <= 1000; ++k)
      if (b * k * k <= top) out.push_back({b * k * k, 1.0 / d.symmetry});
  } else {
    // Level j is listed 2j + 1 times, once for each m.
    double b = kB / d.moment;
    for (int j = 0; b * j * (j + 1) <= top; ++j)
      for (int m = -j; m <= j; ++m) out.push_back({b * j * (j + 1), 1.0 / d.symmetry});
  }
  return out;
}

// Every combination of levels, each level on its nearest grain.
std::vector<double> brute_force(std::vector<Dof> dofs, double g, size_t nbins) {
  std::vector<std::vector<Lvl>> per;
  // A level that rounds into the last grain lies below (nbins - 0.5) * g, so this top cuts off
  // nothing that would be counted.
  const double top = nbins * g;
  for (const Dof& d : dofs)
    for (int k = 0; k < (d.kind == DofKind::vib ? d.degeneracy : 1); ++k) per.push_back(states_of(d, top));
  std::vector<double> counts(nbins, 0.0);
  // Takes one level from ladder i, adds its grain and multiplies its weight, then goes on to
  // ladder i + 1. A std::function gives the lambda a name by which it can call itself.
  std::function<void(size_t, long, double)> walk = [&](size_t i, long bin, double w) {
    // Levels are not negative, so the grain cannot come down again and the whole branch can be
    // dropped.
    if (bin >= static_cast<long>(nbins)) return;
    if (i == per.size()) {
      counts[bin] += w;
      return;
    }
    // Levels are rounded one by one, not their total: at grain 10, 595.1234 and 657.05 go to
    // grains 60 and 66, hence 126, although their sum 1252.17 is nearest grain 125. The count
    // under test must round the same way to agree.
    for (const Lvl& l : per[i]) walk(i + 1, bin + static_cast<long>(std::floor(l.energy / g + 0.5)), w * l.states);
  };
  walk(0, 0, 1.0);
  return counts;
}

struct CountCase {
  const char* what;
  std::vector<Dof> dofs;
  double grain;
  double top;
};

TEST(CountStates, MatchesBruteForceEnumeration) {
  const std::vector<CountCase> cases = {
      {"three oscillators", {vib(595.1234), vib(657.05), vib(755.9)}, 10.0, 20000.0},
      {"whole-grain frequencies", {vib(100), vib(150), vib(220)}, 1.0, 3000.0},
      {"anharmonic, degenerate, below one grain", {vib(500.0, -20.0), vib(1000.0, 3.0, 2), vib(5.2)}, 7.5, 6000.0},
      {"K-rotor with symmetry 2",
       {vib(595.1234), vib(1657.05), vib(3755.9), rotor(DofKind::qrot, 0.6143, 2.0, 1)},
       10.0,
       12000.0},
      {"quantised 2-D rotor", {vib(1543.18), vib(3377.0), rotor(DofKind::qrot, 3.1, 1.0, 2)}, 10.0, 10000.0},
      {"sixfold internal rotor beside the K-rotor (ethyl with --rotors)",
       {vib(466.8124), vib(815.3936), rotor(DofKind::qrot, 1.1148, 6.0, 1), rotor(DofKind::qrot, 4.8628, 1.0, 1)},
       10.0,
       8000.0},
      {"absent rotors",
       {vib(595.1234), vib(657.05), rotor(DofKind::qrot, 0.0, 1.0, 1), rotor(DofKind::rot, 0.0, 1.0, 2)},
       10.0,
       8000.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sc = kortal::count_states(c.dofs, c.grain, c.top);
    auto expect = brute_force(c.dofs, c.grain, sc.counts.size());
    ASSERT_EQ(sc.counts.size(), expect.size());
    EXPECT_EQ(sc.classical.dimension, 0);
    double total = 0.0;
    for (size_t i = 0; i < expect.size(); ++i) {
      EXPECT_NEAR(sc.counts[i], expect[i], 1e-12 * std::max(1.0, expect[i])) << "grain " << i;
      total += expect[i];
    }
    EXPECT_GT(total, 10.0);  // the cases reach well into their ladders
  }
}

TEST(CountStates, RunningSumFoldEqualsDirectFoldOverLongLadders) {
  // Low frequencies on a fine grain give ladders of hundreds of levels and counts
  // far beyond exact whole numbers in doubles.
  const std::vector<Dof> dofs = {vib(53.1981), vib(84.7415),      vib(149.4005), vib(300.0),
                                 vib(1000.5),  vib(1541.7, -9.3), vib(3548.332)};
  kortal::GrainArray fast(40001, 0.0), direct(40001, 0.0);
  fast[0] = direct[0] = 1.0;
  for (const Dof& d : dofs)
    for (int k = 0; k < 3; ++k) {
      auto levels = kortal::ladder(d, 1.0, 40000);
      kortal::fold_unit_ladder(fast, levels);
      kortal::fold_ladder(direct, levels);
    }
  EXPECT_GT(direct.back(), 1e20);
  for (size_t i = 0; i < direct.size(); ++i) ASSERT_NEAR(fast[i], direct[i], 1e-12 * direct[i]) << "grain " << i;
}

TEST(CountStates, FastFoldKeepsEveryLevelOnItsOwnGrain) {
  // Ladders of every shape the telescoped runs meet: frequencies of whole and
  // half grains, just off them, irrational ratios, below one grain (two levels
  // sharing a grain), anharmonic ones (gaps of many sizes), and arrays that
  // rise steeply, as counts do, or stay flat.
  const struct {
    double frequency, anharmonicity;
    long grains;
  } cases[] = {
      {100.0, 0.0, 20000},        {100.5, 0.0, 20000},     {99.999, 0.0, 20000},   {53.1981, 0.0, 40000},
      {1.6180339887, 0.0, 20000}, {7.0710678, 0.0, 20000}, {1.05, 0.0, 8000},      {1.0, 0.0, 5000},
      {0.6, 0.0, 3000},           {0.5, 0.0, 3000},        {0.93, 0.0, 3000},      {2.5, 0.0, 10000},
      {317.77, -1.3, 40000},      {150.2, 0.8, 40000},     {3548.332, 0.0, 40000},
  };
  for (const auto& c : cases) {
    for (bool steep : {true, false}) {
      SCOPED_TRACE(std::to_string(c.frequency) + (steep ? " steep" : " flat"));
      kortal::GrainArray fast(static_cast<size_t>(c.grains)), direct;
      for (size_t i = 0; i < fast.size(); ++i)
        fast[i] = steep ? std::floor(std::exp(1e-3 * static_cast<double>(i))) : 1.0 + static_cast<double>(i % 7);
      direct = fast;
      const auto levels = kortal::ladder(vib(c.frequency, c.anharmonicity), 1.0, c.grains - 1);
      kortal::fold_unit_ladder(fast, levels);
      kortal::fold_ladder(direct, levels);
      for (size_t i = 0; i < direct.size(); ++i)
        ASSERT_NEAR(fast[i], direct[i], 1e-12 * std::max(1.0, direct[i])) << "grain " << i;
    }
  }
}

TEST(CountStates, ScratchLeftByAnEarlierFoldNeverReachesALaterOne) {
  // The fold keeps its scratch arrays from call to call and leaves their elements
  // unset when it makes them: a fold that read an element before writing it would
  // take up what an earlier fold left there, here NaN from a poisoned input, and
  // the rings that hold the outer rounds wrap at different grains for every
  // ladder and length.
  const double frequencies[] = {53.1981, 3548.332, 84.7415, 1019.6139, 17.320508};
  // Indexed together with frequencies, so the two lists must keep the same length.
  const double poisons[] = {0.6, 1.05, 3548.332, 53.1981, 84.7415};
  const long lengths[] = {7001, 50000, 2049};
  for (long n : lengths) {
    for (size_t k = 0; k < std::size(frequencies); ++k) {
      // Each frequency follows two different poisons, its partner in the list and the next
      // frequency, with the last one wrapping round to the first.
      for (double poison : {poisons[k], frequencies[(k + 1) % std::size(frequencies)]}) {
        const double f = frequencies[k];
        SCOPED_TRACE(std::to_string(n) + " grains, " + std::to_string(f) + " after " + std::to_string(poison));
        // Longer than the array folded next, so the leftovers cover more grains than the later
        // fold has. NaN survives addition and subtraction and fails the comparison below, so a
        // single stale element shows up.
        kortal::GrainArray junk(static_cast<size_t>(n + 3000), std::nan(""));
        kortal::fold_unit_ladder(junk, kortal::ladder(vib(poison), 1.0, n + 2999));
        kortal::GrainArray fast(static_cast<size_t>(n)), direct;
        for (size_t i = 0; i < fast.size(); ++i) fast[i] = std::floor(std::exp(2e-4 * static_cast<double>(i)));
        direct = fast;
        const auto levels = kortal::ladder(vib(f), 1.0, n - 1);
        kortal::fold_unit_ladder(fast, levels);
        kortal::fold_ladder(direct, levels);
        for (size_t i = 0; i < direct.size(); ++i)
          ASSERT_NEAR(fast[i], direct[i], 1e-12 * std::max(1.0, direct[i])) << "grain " << i;
      }
    }
  }
}

TEST(CountStates, SumsAndDensitiesReadTheGrains) {
  // One K-rotor level pair at 27.44 cm-1 (grain 3), the next at 109.8 (grain 11).
  auto sc = kortal::count_states({rotor(DofKind::qrot, 0.6143, 1.0, 1), vib(595.1234)}, 10.0, 200.0);
  const struct {
    double e, rho, w;
  } rows[] = {{0.0, 0.1, 1.0},  {29.0, 0.2, 1.0},  {30.0, 0.2, 3.0}, {34.9, 0.2, 3.0},
              {53.3, 0.0, 3.0}, {110.0, 0.2, 5.0}, {109.9, 0.2, 3.0}};
  for (const auto& r : rows) {
    auto s = kortal::sums_at(sc, r.e);
    EXPECT_DOUBLE_EQ(s.rho, r.rho) << r.e;
    EXPECT_DOUBLE_EQ(s.w, r.w) << r.e;
  }
}

TEST(CountStates, ClassicalRotorFoldEqualsDirectSumOverStates) {
  const double g = 10.0, sigma = 2.0, moment = 12.5;
  const std::vector<Dof> dofs = {vib(595.1234), vib(657.05), vib(1755.9), rotor(DofKind::rot, moment, sigma, 1)};
  auto sc = kortal::count_states(dofs, g, 6000.0);
  ASSERT_EQ(sc.classical.dimension, 1);
  // Classical sum of a 1-D rotor, 2 * sqrt(x / B) / sigma with B = kB / moment. It is zero without
  // energy, which also keeps the root from a negative argument.
  auto wrot = [&](double x) { return x > 0.0 ? 2.0 * std::sqrt(x * moment / kB) / sigma : 0.0; };
  // Vibrations alone; the rotor enters through wrot.
  auto vibstates = brute_force({dofs[0], dofs[1], dofs[2]}, g, sc.counts.size());
  for (double e : {0.0, 5.0, 600.0, 1234.5, 5000.0}) {
    double w = 0.0, rho = 0.0;
    for (size_t j = 0; j < vibstates.size(); ++j) {
      double x = e - j * g;
      w += vibstates[j] * wrot(x);
      // The density is the rise of the sum across one grain divided by its width. The derivative
      // itself goes as 1 / sqrt(x) and is infinite at x = 0, where this mean stays finite.
      rho += vibstates[j] * (wrot(x + g / 2) - wrot(x - g / 2)) / g;
    }
    auto s = kortal::sums_at(sc, e);
    EXPECT_NEAR(s.w, w, 1e-12 * std::max(1.0, w)) << e;
    EXPECT_NEAR(s.rho, rho, 1e-12 * std::max(1.0, rho)) << e;
  }
  // Shows that the comparison above covered more than a few states.
  EXPECT_GT(kortal::sums_at(sc, 5000.0).w, 100.0);
}

// Simpson's rule with n (even) intervals.
double simpson(const std::function<double(double)>& f, double a, double b, int n) {
  // The weights run 1, 4, 2, ..., 4, 1, so n must be even for the last inner point to get its 4.
  double h = (b - a) / n, s = f(a) + f(b);
  for (int i = 1; i < n; ++i) s += f(a + i * h) * (i % 2 ? 4 : 2);
  return s * h / 3;
}

TEST(CountStates, CombinedClassicalRotorsEqualTheirConvolution) {
  const Dof r1 = rotor(DofKind::rot, 12.5, 1.0, 1), r2 = rotor(DofKind::rot, 20.0, 2.0, 2),
            r3 = rotor(DofKind::rot, 30.0, 3.0, 1);
  // Factor of sqrt(E) in the sum of a 1-D rotor; at 900 cm-1 the root is 30, as used below.
  auto c1 = [&](const Dof& d) { return 2.0 / (d.symmetry * std::sqrt(kB / d.moment)); };
  // Each rotor alone.
  EXPECT_NEAR(kortal::classical_sum(kortal::combine_rotors({r1}), 900.0), c1(r1) * 30.0, 1e-12);
  // A 2-D rotor's sum is linear in energy, E / (sigma * B).
  EXPECT_NEAR(kortal::classical_sum(kortal::combine_rotors({r2}), 900.0), 900.0 * 20.0 / (2.0 * kB), 1e-12);
  // Folding a 1-D rotor into W: W'(E) = integral of rho_1(x) W(E - x) dx, with x = u^2.
  auto fold1d = [&](const Dof& d, std::function<double(double)> w) {
    // The density c1 / (2 * sqrt(x)) is infinite at x = 0. With x = u^2, dx = 2u du cancels the
    // root and leaves c1 du, so the integrand is finite. Capture is by value because the returned
    // function outlives the parameter w.
    return [=](double e) {
      return e <= 0.0 ? 0.0 : c1(d) * simpson([&](double u) { return w(e - u * u); }, 0.0, std::sqrt(e), 400);
    };
  };
  auto w2 = [&](double x) { return x > 0.0 ? x * r2.moment / (r2.symmetry * kB) : 0.0; };
  auto w12 = fold1d(r1, w2);
  // Nested quadrature: every point of the outer integral runs a full inner one.
  auto w123 = fold1d(r3, w12);
  auto two = kortal::combine_rotors({r1, r2});
  // The vibration in the list must be passed over: the dimension is 1 + 2 + 1 = 4.
  auto three = kortal::combine_rotors({r1, vib(500.0), r2, r3});
  EXPECT_EQ(three.dimension, 4);
  for (double e : {1000.0, 7777.0}) {
    // For two rotors the integrand is quadratic in u, which Simpson's rule integrates exactly. For
    // three it goes as (e - u^2)^1.5, not smooth at the upper end, hence the looser bound.
    EXPECT_NEAR(kortal::classical_sum(two, e) / w12(e), 1.0, 1e-9) << e;
    EXPECT_NEAR(kortal::classical_sum(three, e) / w123(e), 1.0, 1e-6) << e;
  }
}

// Whitten-Rabinovitch sum of states for harmonic oscillators.
double whitten_rabinovitch(const std::vector<double>& nu, double e) {
  const double s = static_cast<double>(nu.size());
  double sum = 0.0, sum2 = 0.0, logprod = 0.0;
  for (double v : nu) {
    sum += v;
    sum2 += v * v;
    logprod += std::log(v);
  }
  const double ez = sum / 2.0, ep = e / ez;
  const double beta = (s - 1.0) / s * (sum2 / s) / ((sum / s) * (sum / s));
  const double w =
      ep >= 1.0 ? std::pow(10.0, -1.0506 * std::pow(ep, 0.25)) : 1.0 / (5.0 * ep + 2.73 * std::sqrt(ep) + 3.51);
  const double a = 1.0 - beta * w;
  return std::exp(s * std::log(e + a * ez) - std::lgamma(s + 1.0) - logprod);
}

TEST(CountStates, DivinylbenzeneAgreesWithWhittenRabinovitch) {
  GAUSSIAN_OR_SKIP();
  std::ifstream log(x2qtest::gaussian_dir() / "dvb.log");
  ASSERT_TRUE(log);
  std::vector<double> nu;
  for (std::string line; std::getline(log, line);) {
    std::istringstream in(line);
    std::string w1, w2;
    // Lines with fewer than two words fail the extraction and are skipped along with the rest.
    if (!(in >> w1 >> w2) || w1 != "Frequencies" || w2 != "--") continue;
    for (double f; in >> f;) nu.push_back(f);
  }
  // 3 * 20 - 6 for the 20 atoms of C10H10; a missed or repeated block of frequencies would stop
  // the test here.
  ASSERT_EQ(nu.size(), 54u);
  std::vector<Dof> dofs;
  for (double f : nu) dofs.push_back(vib(f));
  auto sc = kortal::count_states(dofs, 10.0, 50000.0);
  const double w = kortal::sums_at(sc, 50000.0).w, wr = whitten_rabinovitch(nu, 50000.0);
  // The reference is itself an approximation, so a few per cent is as close as the two can be
  // expected to come.
  EXPECT_NEAR(w / wr, 1.0, 0.05) << "W " << w << " against " << wr;
}

TEST(CountStates, RefusesAFrequencyBelowHalfAGrain) {
  // At grain 10 the level at 4.9 is nearest grain 0 and would fall together with the ground state;
  // the limit is 5.
  EXPECT_THROW(kortal::count_states({vib(595.0), vib(4.9)}, 10.0, 1000.0), std::invalid_argument);
}

TEST(RowEnergies, GrainRowsThenEvenStepsToEmax2) {
  // The first case has 4 rows at steps of 10, up to 30, and the other 7 - 4 = 3 rows divide the
  // remaining 70 evenly to end on 100. With 3 rows of 3 there is no second part and 1000 is not
  // reached. With a single grain row the even steps start from zero.
  const struct {
    kortal::Grain grain;
    std::vector<double> energies;
  } cases[] = {
      {{10.0, 4, 7, 100.0}, {0, 10, 20, 30, 30 + 70.0 / 3, 30 + 140.0 / 3, 100}},
      {{2.5, 3, 3, 1000.0}, {0, 2.5, 5}},
      {{10.0, 1, 3, 50.0}, {0, 25, 50}},
  };
  for (const auto& c : cases) {
    auto e = kortal::row_energies(c.grain);
    ASSERT_EQ(e.size(), c.energies.size());
    for (size_t i = 0; i < e.size(); ++i) EXPECT_NEAR(e[i], c.energies[i], 1e-9) << i;
  }
}

}  // namespace
