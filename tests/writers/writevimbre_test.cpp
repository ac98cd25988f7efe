#include "writers/writevimbre.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "readers/fixture_log.hpp"
#include "readers/gaussian/read_gaussian.hpp"
#include "support/test_dirs.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace {

using x2qtest::Lines;

const std::string kTemps = x2q::fixed("298", 72);

void species(const std::string& file, int mult, const std::string& stoich, const std::vector<double>& freqs,
             double ezpe, const std::string& moments) {
  x2qtest::write_file(file, x2qtest::lf(x2qtest::frequency_log(mult, stoich, {{6, 0, 0, 0}}, freqs, 1, ezpe)));
  x2qtest::write_file(x2q::base_name(file) + ".coords.out",
                      x2qtest::crlf({"PRINCIPAL MOMENTS OF INERTIA (amu*Angstrom**2)", moments}));
}

Lines file_lines(const std::string& name) {
  const std::string text = x2qtest::read_file(name);
  Lines lines;
  std::size_t at = 0;
  // A closing blank line comes back as an empty last element, so there are as many elements as CR
  // LF pairs.
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  EXPECT_EQ(at, text.size()) << "text after the last CR LF";
  return lines;
}

TEST(Writevimbre, SingleFileExample) {
  x2qtest::TempCwd tmp;
  const std::vector<double> freqs = {416.9201,  419.3996,  829.7858,  933.7761,  992.6338,
                                     1034.5006, 1236.5749, 1339.7476, 1469.7477, 1616.5072,
                                     3132.7733, 3141.9567, 3207.3919, 3234.2090, 3300.0};
  species("c2h5.log", 2, "C2H5(2)", freqs, -79.064202, "IA = 4.0 IB = 22.0 IC = 24.5");
  // Energy and reference are equal, hence 0.000000. Fifteen vibrations and two rotors make the
  // count 17, and the 2D value is sqrt(22.0 * 24.5) = 23.2164.
  x2q::writevimbre(x2q::read_gaussian("c2h5.log"), -79.064202, "KCAL", 1, kTemps, "ATM ");

  Lines expected = {" KCAL  ATM ",
                    "           1",
                    " 298" + std::string(69, ' '),
                    "           1",
                    "none         c2h5      0.000000",
                    " C2H5" + std::string(46, ' '),
                    "  Comment line...",
                    "  Comment line...",
                    "  Comment line...",
                    "  1   1   1 ",
                    " 0.0            2",
                    "  17 'HAR'     AMUA"};
  for (std::size_t i = 0; i < freqs.size(); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%3zu   vib   %12.4f  0.0    1", i + 1, freqs[i]);
    expected.push_back(line);
  }
  expected.push_back(" 16   qrot    4.0000      1.0    1      ! K-rotor");
  expected.push_back(" 17   rot    23.2164      1.0    2      ! 2D adiabatic rotor");
  expected.push_back("");
  EXPECT_EQ(file_lines("vimbre.dat"), expected);
}

TEST(Writevimbre, UnitsPressureKeywordAndRelativeEnergy) {
  struct Case {
    std::string eunit, punit;
    double eref;
    std::string line1, energy;
  };
  // The species lies 0.5 hartree above the reference.
  const std::vector<Case> cases = {
      {"KCAL", "ATM ", -1.5, " KCAL  ATM ", "   313.755005"},
      {"KJOU", "TOR ", -1.5, " KJOU  BAR ", "  1312.750000"},
      {"CM-1", "atm ", -1.5, " CM-1  atm ", "109737.296875"},
      {"kjou", "    ", -1.5, " kjou  BAR ", "   313.755005"},
      {"cm-1", "bar ", -1.5, " cm-1  bar ", "   313.755005"},
      {"KCAL", "MCC ", -1.5, " KCAL  MCC ", "   313.755005"},
      {"KCAL", "mcc ", -0.5, " KCAL  mcc ", "  -313.755005"},
      {"KCAL", "Atm ", -1.5, " KCAL  BAR ", "   313.755005"},
      {"KCAL", "BAR ", -10000.0, " KCAL  BAR ", "*************"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eunit + "/" + c.punit);
    x2qtest::TempCwd tmp;
    species("sp.log", 1, "CH4", {1000.0}, -1.0, "IA = 3 IB = 3 IC = 3");
    x2q::writevimbre(x2q::read_gaussian("sp.log"), c.eref, c.eunit, 1, kTemps, c.punit);
    const Lines lines = file_lines("vimbre.dat");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], c.line1);
    EXPECT_EQ(lines[4], "none           sp " + c.energy);
  }
}

TEST(Writevimbre, SettingsNamesAndBlockCount) {
  struct Case {
    std::string file, moments;
    std::vector<double> freqs;
    std::string species_line, count_line;
    std::size_t total_lines;
  };
  const std::vector<Case> cases = {
      {"averyverylongname.log",
       "IA = 0.0 IB = 7.0 IC = 7.0",
       {1637.9103},
       "none  averyverylo      0.000000",
       "   2 'HAR'     AMUA",
       15},  // linear: nfreq + 1
      {std::string(60, 'n') + ".log",
       "IA = 0 IB = 0 IC = 0",
       {},
       "none  nnnnnnnnnnn      0.000000",
       "   0 'HAR'     AMUA",
       12},  // an atom: nfreq
      {"ts.log",
       "IA = 1 IB = 5 IC = 5.5",
       {100.0, 200.0},
       "none           ts      0.000000",
       "   4 'HAR'     AMUA",
       17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    x2qtest::TempCwd tmp;
    species(c.file, 3, "O2(3)", c.freqs, -150.374756, c.moments);
    x2q::writevimbre(x2q::read_gaussian(c.file), -150.374756, "KCAL", 3, x2q::fixed("300 400 500", 72), "ATM ");
    const Lines lines = file_lines("vimbre.dat");
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[1], "           3");
    EXPECT_EQ(lines[2], " " + x2q::fixed("300 400 500", 72));
    EXPECT_EQ(lines[4], c.species_line);
    EXPECT_EQ(lines[5], " " + x2q::fixed("O2", 50));
    EXPECT_EQ(lines[10], " 0.0            3");
    EXPECT_EQ(lines[11], c.count_line);
    EXPECT_EQ(lines.size(), c.total_lines);
  }
}

TEST(Writevimbre, MissingReportLeavesTheSettingsLinesOnly) {
  x2qtest::TempCwd tmp;
  x2qtest::write_file("sp.log", x2qtest::lf(x2qtest::frequency_log(1, "CH4", {{6, 0, 0, 0}}, {1.0}, 1, -1.0)));
  EXPECT_THROW(x2q::writevimbre(x2q::read_gaussian("sp.log"), -1.0, "KCAL", 1, kTemps, "ATM "), x2q::IoFailure);
  EXPECT_EQ(file_lines("vimbre.dat"), (Lines{" KCAL  ATM ", "           1", " " + kTemps, "           1"}));
}

}  // namespace
