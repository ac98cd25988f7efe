// The program against Gaussian's own rigid-rotor harmonic-oscillator
// thermochemistry (298.15 K, 1 atm) for every real log.
#include <gtest/gtest.h>

#include <cmath>

#include "common/physics.hpp"
#include "support/test_dirs.hpp"
#include "vimbredat.hpp"

namespace {

using namespace vimbretest;
namespace k = suite::constants;

constexpr double kHartreeKcal = 627.5095;                 // Gaussian's conversion
const double kR = k::gas_constant / k::calorie / 1000.0;  // kcal/mol/K
const double kCmKcal = k::avogadro * k::planck * k::light_speed * 100.0 / (1000.0 * k::calorie);

class VimbreAgainstGaussian : public ::testing::TestWithParam<const char*> {};

TEST_P(VimbreAgainstGaussian, MatchesItsThermochemistryTable) {
  GAUSSIAN_OR_SKIP();
  GaussianLog g = read_gaussian_log(x2qtest::gaussian_dir() / GetParam());

  DatSpecies sp;
  sp.stoich = g.stoich;
  sp.mult = g.mult;
  sp.symnum = g.symnum;
  sp.freqs = g.freqs;
  std::array<double, 3> amu_a2;
  for (int i = 0; i < 3; ++i) amu_a2[i] = g.moments[i] * k::bohr * k::bohr;
  reduce_moments(amu_a2, sp.k_rotor, sp.rotor_2d);
  // The file carries moments to four decimals; the offset below uses what it carries.
  sp.k_rotor = std::round(sp.k_rotor * 1e4) / 1e4;
  sp.rotor_2d = std::round(sp.rotor_2d * 1e4) / 1e4;

  x2qtest::TempCwd cwd;
  VimbreRun run = run_vimbre(vimbre_dat(sp));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.tables.size(), 1u);
  ASSERT_EQ(run.tables[0].rows.size(), 1u);
  const vimbre::ThermRow& r = run.tables[0].rows[0];

  const double t = 298.15;
  EXPECT_DOUBLE_EQ(r.temperature, t);
  EXPECT_NEAR(r.s, g.s, 0.005);
  EXPECT_NEAR(r.cp - 1000.0 * kR, g.cv, 0.005);

  // Gaussian treats every rotation classically. A quantised 2-D rotor has
  // q = kT/B + 1/3 + ..., so its thermal energy lies B/3 below kT.
  const double h_gaussian = g.e_thermal - g.zero_point * kHartreeKcal + kR * t;
  double offset = 0;
  if (sp.rotor_2d != 0 && sp.rotor_2d < 11.0) offset = k::rotational_b / sp.rotor_2d / 3.0 * kCmKcal;
  EXPECT_NEAR(r.h, h_gaussian - offset, 0.002) << "quantised 2-D rotor offset " << offset;
  if (offset > 0.004) {
    EXPECT_GT(h_gaussian - r.h, 0.002) << "the offset should show";
  }
}

INSTANTIATE_TEST_SUITE_P(RealLogs, VimbreAgainstGaussian,
                         ::testing::Values("ch4.log", "ch3.log", "nh2.log", "nh3.log", "ts1.log", "o2.log", "h.log",
                                           "c2h4.log", "ts_h_c2h4.log", "dvb.log"),
                         [](const auto& info) {
                           std::string n = info.param;
                           n = n.substr(0, n.find('.'));
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
