// --electronic=table: the tabulated levels of atoms and radicals go onto the
// .therm copy, where vimbre reads them, and the entropy it gives is held
// against NASA/JANAF. The levels are typed here from the spectroscopic tables,
// not taken from the converter's own table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#include "support/text_edits.hpp"
#include "support/tools_folder.hpp"
#ifdef X2Q_HAVE_VIMBRE_CORE
#include "vimbre/readthermtable.hpp"
#endif

namespace fs = std::filesystem;
using x2qtest::lines_of;
using x2qtest::read_file;
using x2qtest::replaced;
using x2qtest::write_file;

namespace {

// CODATA 2018.
constexpr double kR = 8.314462618, kH = 6.62607015e-34, kK = 1.380649e-23, kAmu = 1.66053906660e-27;
constexpr double kC2 = 1.438776877;  // cm K
constexpr double kCal = 4.184;

struct Level {
  double energy;  // cm-1
  int degeneracy;
};

// Sackur-Tetrode, 1 bar, J/mol/K.
double s_translation(double mass_amu, double t) {
  const double lambda = kH / std::sqrt(2 * std::numbers::pi * mass_amu * kAmu * kK * t);
  return kR * (std::log(kK * t / 1e5 / (lambda * lambda * lambda)) + 2.5);
}

double s_electronic(const std::vector<Level>& levels, double t) {
  double z = 0, u = 0;
  for (const Level& l : levels) {
    const double x = kC2 * l.energy / t, w = l.degeneracy * std::exp(-x);
    z += w;
    u += x * w;
  }
  return kR * (std::log(z) + u / z);
}

struct Case {
  const char* base;
  const char* from;                                        // fixture of tests/fixtures/driver
  std::vector<std::pair<std::string, std::string>> edits;  // made into this species
  int mult;
  std::vector<Level> levels;  // typed from the table named
  double mass;                // amu, the most abundant isotopes (vimbre's formula mass)
  double natural_mass;        // amu, the natural isotope mix (JANAF's)
  double janaf;               // S(298.15 K, 1 bar), J/mol/K, NIST-JANAF
  double tol;                 // cal/mol/K
};

// Atoms: NIST Atomic Spectra Database ground-term levels (O I 2p4 3P, C I 2p2
// 3P, F I 2p5 2P, Cl I 3p5 2P). OH: Huber-Herzberg X 2Pi(i), A = -139.21 cm-1,
// we = 3737.76 cm-1, re = 0.96966 A; rigid rotor and harmonic oscillator, so a
// looser bound.
const std::vector<Case>& cases() {
  const std::string o_atom = "    1          8             0 ";
  static const std::vector<Case> c = {
      {"o", "oatom", {}, 3, {{0, 5}, {158.265, 3}, {226.977, 1}}, 15.99491462, 15.9994, 161.059, 0.01},
      {"c",
       "oatom",
       {{o_atom, "    1          6             0 "}, {"O(3)", "C(3)"}},
       3,
       {{0, 1}, {16.40, 3}, {43.40, 5}},
       12.0,
       12.011,
       158.100,
       0.01},
      {"f",
       "oatom",
       {{o_atom, "    1          9             0 "}, {"O(3)", "F(2)"}, {"Multiplicity = 3", "Multiplicity = 2"}},
       2,
       {{0, 4}, {404.141, 2}},
       18.99840316,
       18.99840316,
       158.751,
       0.01},
      {"cl",
       "oatom",
       {{o_atom, "    1         17             0 "}, {"O(3)", "Cl(2)"}, {"Multiplicity = 3", "Multiplicity = 2"}},
       2,
       {{0, 4}, {882.352, 2}},
       34.96885268,
       35.453,
       165.190,
       0.01},
      {"oh",
       "hf",
       {{"Multiplicity = 1", "Multiplicity = 2"},
        {"Stoichiometry    FH", "Stoichiometry    HO(2)"},
        {"   -0.800000", "   -0.900000"},
        {"    2          9             0        0.000000    0.000000    0.100000",
         "    2          8             0        0.000000    0.000000    0.069660"},
        {"4138.3210", "3737.7600"}},
       2,
       {{0, 2}, {139.21, 2}},
       17.00274,
       17.0073,
       183.740,
       0.1},
  };
  return c;
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('!')));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

class ElectronicTable : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x2qtest::make_suite_tools()) GTEST_SKIP() << "the suite's stand-ins are not built";
    std::string cfg = " KCAL\r\n 1\r\n 298.15\r\n BAR\r\n 1\r\n 1\r\n 10    400     900     50000\r\n";
    int i = 1;
    for (const Case& c : cases()) {
      std::string log = read_file(x2qtest::fixture_dir() / "driver" / (std::string(c.from) + ".log"));
      for (const auto& [from, to] : c.edits) log = replaced(log, from, to);
      // One energy for all: only the entropies matter here.
      log = replaced(log, c.from == std::string("hf") ? "-100.402587" : "-75.060623", "-75.000000");
      write_file(std::string(c.base) + ".log", log);
      cfg += " " + std::to_string(i) + " " + c.base + ".log " + (i == 1 ? "WELL" : "PROD") + "\r\n";
      ++i;
    }
    write_file("sorvantelic.cfg", cfg);
  }
  x2qtest::TempCwd tmp_;
};

}  // namespace

// The typed levels and Sackur-Tetrode reproduce the tables for the atoms: the
// oracle holds before anything of ours is used.
TEST(ElectronicTableOracle, TypedLevelsReproduceJanafForTheAtoms) {
  for (const Case& c : cases()) {
    if (c.base == std::string("oh")) continue;
    SCOPED_TRACE(c.base);
    EXPECT_NEAR((s_translation(c.natural_mass, 298.15) + s_electronic(c.levels, 298.15)) / kCal, c.janaf / kCal, 0.01);
  }
}

TEST_F(ElectronicTable, TabulatedLevelsReachVimbreAndTheTemplate) {
  const auto r = x2qtest::run_with_tools(tmp_.path(), {"--electronic=table"}, "n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dat = read_file("quindarol.dat");
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.base);
    const auto lines = lines_of(read_file(std::string(c.base) + ".therm"));
    // Line 10: the level count as its third number; then one level a line.
    const auto sym = numbers(lines.at(9));
    ASSERT_EQ(sym.size(), 3u);
    ASSERT_EQ(sym[2], static_cast<double>(c.levels.size()));
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
      const auto l = numbers(lines.at(10 + i));
      ASSERT_EQ(l.size(), 2u) << lines.at(10 + i);
      EXPECT_NEAR(l[0], c.levels[i].energy, 0.02);
      EXPECT_EQ(l[1], c.levels[i].degeneracy);
    }
    EXPECT_NE(r.err.find("'" + std::string(c.base) + ".log': electronic levels of"), std::string::npos) << r.err;
    // The template still finds the multiplicity, and the block after the levels.
    for (const std::string& l : lines_of(dat))
      if (l.find("'" + std::string(c.base) + "'") != std::string::npos && l.size() > 50) {
        const auto w = numbers(l.substr(l.rfind('\'') + 1));
        ASSERT_GE(w.size(), 4u) << l;
        EXPECT_EQ(w[3], c.mult) << l;
        // The rotor value: the last line of the block, the 2D rotor of OH; none for an atom.
        double rotor = 0;
        for (const std::string& b : lines)
          if (b.find("2D adiabatic rotor") != std::string::npos) rotor = std::stod(b.substr(12, 10));
        EXPECT_NEAR(w[1], rotor, 1e-4) << l;
      }
#ifdef X2Q_HAVE_VIMBRE_CORE
    const auto t = vimbre::readthermtable(read_file(std::string(c.base) + ".therm.out"));
    ASSERT_EQ(t.size(), 1u);
    // vimbre takes the most abundant isotopes, JANAF the natural mix.
    const double isotopes = 1.5 * kR * std::log(c.natural_mass / c.mass) / kCal;
    EXPECT_NEAR(t[0].rows.at(0).s + isotopes, c.janaf / kCal, c.tol);
#endif
  }
}

// Without the option the ground level alone: the O atom's entropy falls short
// of the table by its fine structure, about 2 cal/mol/K.
TEST_F(ElectronicTable, WithoutTheOptionTheGroundLevelAlone) {
  const auto r = x2qtest::run_with_tools(tmp_.path(), {}, "n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = lines_of(read_file("o.therm"));
  EXPECT_EQ(lines.at(9), "  1   1   1 ");
  EXPECT_EQ(numbers(lines.at(10)), (std::vector<double>{0.0, 3.0}));
  EXPECT_EQ(r.err.find("electronic levels of"), std::string::npos) << r.err;
#ifdef X2Q_HAVE_VIMBRE_CORE
  const auto t = vimbre::readthermtable(read_file("o.therm.out"));
  ASSERT_EQ(t.size(), 1u);
  const Case& o = cases().front();
  const double ground_only = (s_translation(o.mass, 298.15) + kR * std::log(3.0)) / kCal;
  EXPECT_NEAR(t[0].rows.at(0).s, ground_only, 0.01);
  EXPECT_GT(o.janaf / kCal - t[0].rows.at(0).s, 1.5);
#endif
}
