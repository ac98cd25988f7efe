// Thermal functions against closed forms, direct level sums and their own
// temperature derivatives, through runs of the built program.
#include "common/physics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "support/test_dirs.hpp"
#include "support/text_edits.hpp"
#include "vimbredat.hpp"

namespace {

using namespace vimbretest;
namespace k = suite::constants;

const double kRcal = k::gas_constant / k::calorie;  // cal/mol/K
// Turns a level energy in cm-1 per molecule into kcal/mol. The 100 takes cm-1 to m-1 and the 1000
// takes cal to kcal, so 1 cm-1 comes to about 0.00286 kcal/mol.
const double kCmKcal = k::avogadro * k::planck * k::light_speed * 100.0 / (1000.0 * k::calorie);

// Runs the program in the current directory, so the caller needs a TempCwd first. The function
// returns a value, which rules out ASSERT macros here. A wrong table count records a failure and
// gives back no rows, so callers assert the row count before they index.
std::vector<vimbre::ThermRow> rows_of(const std::string& dat) {
  VimbreRun run = run_vimbre(dat);
  EXPECT_EQ(run.status, 0) << run.err;
  if (run.tables.size() != 1) {
    ADD_FAILURE() << "expected one table in:\n" << run.out;
    return {};
  }
  return run.tables[0].rows;
}

using x2qtest::replaced;

// With moment 0.7117 the rotor has B near 23.7 cm-1, while kT at 10 K is about 6.95 cm-1. The
// level sum gives q = 1 + 2 exp(-3.41) = 1.066 and S/R = 0.276. The classical q = sqrt(pi kT/B) =
// 0.960 gives S/R = 0.459. The difference, -0.184 R, is the -0.37 cal/mol/K expected below.
TEST(VimbreQuantisation, KRotorOfNH2LowersEntropyAt10KOnly) {
  x2qtest::TempCwd cwd;
  DatSpecies sp = nh2();
  sp.temperatures = "10 298.15";
  sp.ntemp = 2;
  std::string quantised = vimbre_dat(sp);
  // Swaps just the keyword of the K-rotor, the fourth degree of freedom after three vibrations.
  // The 2-D rotor stays quantised in both files and cancels in the differences.
  std::string classical = replaced(quantised, "  4   qrot", "  4   rot ");
  auto q = rows_of(quantised);
  auto c = rows_of(classical);
  ASSERT_EQ(q.size(), 2u);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(q[0].s - c[0].s, -0.37, 0.01);
  // At 298 K the two differ by terms of order exp(-pi^2 kT/B).
  EXPECT_NEAR(q[1].s, c[1].s, 1e-7);
  EXPECT_NEAR(q[1].cp, c[1].cp, 1e-7);
  EXPECT_NEAR(q[1].h, c[1].h, 1e-9);
}

// An atom: translation (Sackur-Tetrode) and the electronic degeneracy only.
TEST(VimbreAtom, TranslationAndElectronicDegeneracyOnly) {
  x2qtest::TempCwd cwd;
  DatSpecies sp;
  sp.name = "h";
  sp.stoich = "H";
  sp.mult = 2;
  sp.temperatures = "50 298.15 3000";
  sp.ntemp = 3;
  auto rows = rows_of(vimbre_dat(sp));
  ASSERT_EQ(rows.size(), 3u);
  const double m = *suite::isotope_mass(1) * k::amu;
  for (const auto& r : rows) {
    const double t = r.temperature;
    const double kt = k::boltzmann * t;
    // Translational states per m3, (2 pi m kT / h^2)^1.5. Multiplied by kT/p it becomes the
    // partition function for the volume of one molecule at 1 atm.
    const double per_volume = std::pow(2 * std::numbers::pi * m * kt / (k::planck * k::planck), 1.5);
    // The 2.5 is 3/2 from the translational energy plus 1 from the indistinguishability of the
    // molecules. The ln 2 is the doublet ground state set by mult.
    const double s = kRcal * (std::log(per_volume * kt / k::atm) + 2.5 + std::log(2.0));
    SCOPED_TRACE(t);
    EXPECT_NEAR(r.s, s, 1e-8 * s);
    // 3/2 R of translation plus R from pV = RT. The electronic level sits at zero energy and adds
    // nothing to Cp or H.
    EXPECT_NEAR(r.cp, 2.5 * kRcal, 1e-8);
    EXPECT_NEAR(r.h, 2.5 * kRcal * t / 1000.0, 1e-9 * r.h);
    EXPECT_NEAR(r.g, r.h - t * r.s / 1000.0, 1e-8 * std::fabs(r.g));
  }
}

// The standard state changes the volume per molecule and so S alone:
// S(x) - S(ATM) = R ln(V_x / (kT/p_atm)).
TEST(VimbreStandardState, OnlyEntropyMovesWithTheVolumePerMolecule) {
  struct Case {
    const char* punit;
    std::function<double(double)> volume;  // m3 per molecule at T
  };
  // For BAR the ratio of volumes is atm/bar = 1.01325 at any temperature, a shift of about 0.026
  // cal/mol/K. For MCC the volume is fixed at 1 cm3, so the shift depends on T: about 89.5
  // cal/mol/K at 200 K. The lower-case spellings must give the same result.
  const Case cases[] = {
      {"BAR ", [](double t) { return k::boltzmann * t / k::bar; }},
      {"bar ", [](double t) { return k::boltzmann * t / k::bar; }},
      {"MCC ", [](double) { return 1e-6; }},
      {"mcc ", [](double) { return 1e-6; }},
  };
  x2qtest::TempCwd cwd;
  DatSpecies sp = nh2();
  sp.temperatures = "200 1000";
  sp.ntemp = 2;
  auto atm = rows_of(vimbre_dat(sp));
  ASSERT_EQ(atm.size(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.punit);
    sp.punit = c.punit;
    auto rows = rows_of(vimbre_dat(sp));
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      const double t = atm[i].temperature;
      const double expected = kRcal * std::log(c.volume(t) / (k::boltzmann * t / k::atm));
      EXPECT_NEAR(rows[i].s - atm[i].s, expected, 1e-7);
      // The enthalpy of an ideal gas does not depend on its pressure, so these columns must agree
      // to rounding error and get no wider tolerance.
      EXPECT_DOUBLE_EQ(rows[i].cp, atm[i].cp);
      EXPECT_DOUBLE_EQ(rows[i].h, atm[i].h);
    }
  }
}

TEST(VimbreUnits, EnergyUnitFamiliesScaleOneTable) {
  struct Case {
    const char* eunit;
    double per_cal;   // entropy unit per cal/mol/K
    double per_kcal;  // energy unit per kcal/mol
    const char* entropy_text;
  };
  const double cm_per_kcal = 1.0 / kCmKcal;
  // The entropy factor differs from the energy factor where the prefixes differ. KJOU pairs J with
  // kJ, just as cal pairs with kcal, so both factors are the same. CM-1 has no such prefix, so its
  // entropy factor is the energy factor over 1000: about 350 cm-1 per kcal/mol, but 0.350 per
  // cal/mol/K.
  const Case cases[] = {
      {"KJOU", k::calorie, k::calorie, "J/mol/K"},
      {"CM-1", cm_per_kcal / 1000.0, cm_per_kcal, "cm-1/K per molecule"},
      {"kjou", k::calorie, k::calorie, "J/mol/K"},
  };
  x2qtest::TempCwd cwd;
  DatSpecies sp = nh2();
  sp.relative_energy = -12.5;
  sp.temperatures = "300 1500";
  sp.ntemp = 2;
  VimbreRun kcal = run_vimbre(vimbre_dat(sp));
  ASSERT_EQ(kcal.tables.size(), 1u) << kcal.err;
  EXPECT_NE(kcal.out.find("cal/mol/K"), std::string::npos);
  EXPECT_EQ(kcal.tables[0].relative_energy, -12.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eunit);
    sp.eunit = c.eunit;
    VimbreRun run = run_vimbre(vimbre_dat(sp));
    ASSERT_EQ(run.tables.size(), 1u) << run.err;
    EXPECT_NE(run.out.find(c.entropy_text), std::string::npos);
    // The relative energy is read and printed in the unit of the file, so the same typed number
    // must come back unscaled whichever unit is chosen.
    EXPECT_EQ(run.tables[0].relative_energy, -12.5);
    const auto& a = kcal.tables[0].rows;
    const auto& b = run.tables[0].rows;
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_NEAR(b[i].s, a[i].s * c.per_cal, 1e-9 * b[i].s);
      EXPECT_NEAR(b[i].cp, a[i].cp * c.per_cal, 1e-9 * b[i].cp);
      EXPECT_NEAR(b[i].h, a[i].h * c.per_kcal, 1e-9 * b[i].h);
    }
  }
}

// A hand-written species with every kind of degree of freedom. Its Cp must be
// dH/dT and Cp/T must be dS/dT.
const char* const kRichSpecies =
    " KCAL  ATM\r\n"
    " 9\r\n"
    " 49.99 50 50.01 299.9 300 300.1 1999 2000 2001\r\n"
    " 1\r\n"
    "none rich 0.0\r\n"
    " C2H4O\r\n c\r\n c\r\n c\r\n"
    " 3 1 3\r\n"
    " 0.0 2 350.0 2 1200.0 4\r\n"
    " 8 'HAR' AMUA\r\n"
    " 1 vib 1500.0 -25.0 1\r\n"
    " 2 vib 300.0 0.0 2\r\n"
    " 3 vib 150.0 3.0 1\r\n"
    " 4 qrot 2.0 3.0 1\r\n"
    " 5 qrot 5.0 2.0 2\r\n"
    " 6 rot 30.0 1.0 1\r\n"
    " 7 rot 50.0 2.0 2\r\n"
    " 8 vib 80.0 -4.0 1\r\n";

// Cp/T = dS/dT holds at constant pressure, which the ATM standard state provides. A standard state
// of fixed volume per molecule would bring in Cv instead.
TEST(VimbreDerivatives, HeatCapacityAndEntropyAreDerivativesOfTheTable) {
  x2qtest::TempCwd cwd;
  auto r = rows_of(kRichSpecies);
  ASSERT_EQ(r.size(), 9u);
  // The nine temperatures form triples, such as 49.99, 50, 50.01. Rows 1, 4 and 7 are the middle
  // ones, and their neighbours give a central difference whose error falls with the square of the
  // step.
  for (std::size_t i = 1; i < 9; i += 3) {
    SCOPED_TRACE(r[i].temperature);
    const double dt = r[i + 1].temperature - r[i - 1].temperature;
    const double dh = (r[i + 1].h - r[i - 1].h) * 1000.0 / dt;  // cal/mol/K
    const double ds = (r[i + 1].s - r[i - 1].s) / dt;
    EXPECT_NEAR(r[i].cp, dh, 1e-5 * r[i].cp);
    EXPECT_NEAR(r[i].cp / r[i].temperature, ds, 1e-5 * ds);
    EXPECT_NEAR(r[i].g, r[i].h - r[i].temperature * r[i].s / 1000.0, 1e-8 * std::fabs(r[i].g));
  }
}

// One degree of freedom against a plain sum over its levels: its share of S, Cp
// and H(T)-H(0) is what it adds to a bare atom.
TEST(VimbreLevels, EachDegreeOfFreedomMatchesADirectSumOverItsLevels) {
  struct Level {
    double e, g;
  };
  using Ladder = std::function<std::vector<Level>()>;
  auto vib = [](double nu, double x) {
    return [=] {
      std::vector<Level> l;
      double last = -1;
      for (int v = 0; v < 100000; ++v) {
        double e = nu * v + x * v * (v + 1.0);
        if (e <= last) break;  // top of a ladder with x < 0
        l.push_back({e, 1});
        last = e;
      }
      return l;
    };
  };
  auto krot = [](double moment, double sigma) {
    return [=] {
      std::vector<Level> l;
      double b = k::rotational_b / moment;
      for (int kk = -2000; kk <= 2000; ++kk) l.push_back({b * kk * kk, 1 / sigma});
      return l;
    };
  };
  auto jrot = [](double moment, double sigma) {
    return [=] {
      std::vector<Level> l;
      double b = k::rotational_b / moment;
      for (int j = 0; j <= 2000; ++j) l.push_back({b * j * (j + 1.0), (2 * j + 1) / sigma});
      return l;
    };
  };
  struct Case {
    const char* line;
    Ladder ladder;  // levels of one copy; empty for a classical rotor
    int copies;
    double classical_lnq_at_kt1;  // classical: ln q = d/2 ln(kT) + this
    int dimension;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {" 1 vib 1000.0 0.0 1", vib(1000, 0), 1, 0, 0},
      {" 1 vib 500.0 0.0 3", vib(500, 0), 3, 0, 0},
      {" 1 vib 300.0 -15.0 1", vib(300, -15), 1, 0, 0},
      {" 1 vib 200.0 4.0 1", vib(200, 4), 1, 0, 0},
      {" 1 qrot 2.5 2.0 1", krot(2.5, 2), 1, 0, 0},
      {" 1 qrot 3.0 3.0 2", jrot(3.0, 3), 1, 0, 0},
      {" 1 qrot 0.0 1.0 2",
       [] {
         return std::vector<Level>{{0, 1}};
       },
       1, 0, 0},
      {" 1 rot 20.0 2.0 1", nullptr, 1, 0.5 * std::log(pi * 20.0 / k::rotational_b) - std::log(2.0), 1},
      {" 1 rot 20.0 1.0 2", nullptr, 1, std::log(20.0 / k::rotational_b), 2},
      {" 1 rot 0.0 1.0 2",
       [] {
         return std::vector<Level>{{0, 1}};
       },
       1, 0, 0},
  };
  auto file = [](const std::string& count, const std::string& dof) {
    return " KCAL ATM\r\n 2\r\n 300 1200\r\n 1\r\nnone a 0.0\r\n H\r\n c\r\n c\r\n c\r\n 1 1 1\r\n"
           " 0.0 1\r\n " +
           count + " 'HAR' AMUA\r\n" + dof;
  };
  x2qtest::TempCwd cwd;
  auto bare = rows_of(file("0", ""));
  ASSERT_EQ(bare.size(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto rows = rows_of(file("1", std::string(c.line) + "\r\n"));
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      const double kt = rows[i].temperature / k::c2;  // cm-1
      double lnq = 0, u = 0, var = 0;                 // per copy; energies in cm-1
      if (c.ladder) {
        double q = 0, e1 = 0, e2 = 0;
        for (const Level& l : c.ladder()) {
          double w = l.g * std::exp(-l.e / kt);
          q += w;
          e1 += w * l.e;
          e2 += w * l.e * l.e;
        }
        lnq = std::log(q);
        u = e1 / q;
        var = e2 / q - u * u;
      } else {
        lnq = 0.5 * c.dimension * std::log(kt) + c.classical_lnq_at_kt1;
        u = 0.5 * c.dimension * kt;
        var = 0.5 * c.dimension * kt * kt;
      }
      const double n = c.copies;
      EXPECT_NEAR(rows[i].s - bare[i].s, n * kRcal * (lnq + u / kt), 2e-7);
      EXPECT_NEAR(rows[i].cp - bare[i].cp, n * kRcal * var / (kt * kt), 2e-7);
      EXPECT_NEAR(rows[i].h - bare[i].h, n * u * kCmKcal, 2e-8);
    }
  }
}

// The same species typed by hand: lower-case keywords, tabs, free spacing, no
// line indices, comments, and the electronic levels over two lines.
TEST(VimbreHandEdited, ReadsLikeTheWrittenFile) {
  x2qtest::TempCwd cwd;
  DatSpecies sp = nh2();
  sp.temperatures = "100 298.15 2000";
  sp.ntemp = 3;
  std::string written = vimbre_dat(sp);
  // Raises the count of electronic levels from 1 to 2, to match the level added on the next line.
  // The hand-typed text spreads the same two levels over two lines.
  written = replaced(written, "  2   1   1 ", "  2   1   2 ");
  written = replaced(written, " 0.0            2", " 0.0            2  800.0  4");
  const std::string by_hand =
      "kcal\tatm   ! units\n"
      "3\n"
      "  100\t298.15   2000\n"
      "1\n"
      "none nh2 0.0  ! relative energy\n"
      "H2N   ! formula\n"
      "\n"
      "any comment at all\n"
      "\n"
      "2 1 2   ! symmetry, optical isomers, levels\n"
      "0.0 2\n"
      "800.0\t4\n"
      "5 'har' amua\n"
      "VIB 1543.1799 0 1\n"
      "\tVib\t3377.0186  0.0  1\n"
      "  3  vib 3473.4366  0.0  1  ! N-H stretch\n"
      "Qrot 0.7117 1 1\n"
      "qrot 1.6228 1.0 2\n";
  auto a = rows_of(written);
  auto b = rows_of(by_hand);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Exact equality is intended: both texts carry the same numbers, so layout alone must not
    // change a single bit of the result.
    EXPECT_EQ(a[i].s, b[i].s);
    EXPECT_EQ(a[i].cp, b[i].cp);
    EXPECT_EQ(a[i].h, b[i].h);
  }
  // The excited level (800 cm-1, four states over two) adds a two-level share.
  auto one_level = rows_of(vimbre_dat([] {
    DatSpecies s = nh2();
    s.temperatures = "100 298.15 2000";
    s.ntemp = 3;
    return s;
  }()));
  ASSERT_EQ(one_level.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const double kt = a[i].temperature / k::c2;
    // At 298.15 K, kT is about 207.2 cm-1, so x = 2 exp(-3.86) = 0.042 and p = 0.040 of the
    // molecules are excited. That adds 32.3 cm-1, or about 0.092 kcal/mol, to H. The ground
    // doublet is in both runs and cancels.
    const double x = 2.0 * std::exp(-800.0 / kt);  // g1/g0 exp(-e/kT)
    const double p = x / (1 + x);
    const double share_s = kRcal * (std::log1p(x) + p * 800.0 / kt);
    EXPECT_NEAR(a[i].s - one_level[i].s, share_s, 1e-7);
    EXPECT_NEAR(a[i].h - one_level[i].h, p * 800.0 * kCmKcal, 2e-8);
  }
}

}  // namespace
