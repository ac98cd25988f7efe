#include "writers/writekortal.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "readers/fixture_log.hpp"
#include "readers/gaussian/read_gaussian.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace {

using x2qtest::Lines;

// The text takes 27 of the 72 columns; the 45 blanks after it reach kortal.dat as well.
const std::string kGrain = x2q::fixed("10    400     500     50000", 72);

// A species: its Gaussian output and the copy of its moments-of-inertia report.
void species(const std::string& file, const std::vector<double>& freqs, double ezpe, const std::string& moments) {
  x2qtest::write_file(file, x2qtest::lf(x2qtest::frequency_log(1, "H2O", {{8, 0, 0, 0}}, freqs, 2, ezpe)));
  x2qtest::write_file(x2q::base_name(file) + ".coords.out",
                      x2qtest::crlf({" title", "PRINCIPAL MOMENTS OF INERTIA (amu*Angstrom**2)", moments}));
}

TEST(Writekortal, DensityOfStatesInputAndEnergiesLine) {
  x2qtest::TempCwd tmp;
  species("h2o.log", {595.1234, 657.05, 755.9}, -76.375, "IA = 0.6143 IB = 12.5 IC = 12.5");
  x2q::writekortal(x2q::read_gaussian("h2o.log"), kGrain);
  // Both rotors present: the count is nfreq + 1 although the block numbers five lines.
  EXPECT_EQ(x2qtest::read_file("kortal.dat"),
            x2qtest::crlf({" Title", " h2o", "   4  0   HAR   AMUA",
                           " 10    400     500     50000                                             ",
                           "  1   vib       595.1234  0.0    1", "  2   vib       657.0500  0.0    1",
                           "  3   vib       755.9000  0.0    1", "  4   qrot    0.6143      1.0    1      ! K-rotor",
                           "  5   rot    12.5000      1.0    2      ! 2D adiabatic rotor", ""}));
  EXPECT_EQ(x2qtest::read_file("energies"), x2qtest::crlf({" h2o    -76.375000000000000     "}));
}

TEST(Writekortal, CountFollowsTheKRotorOnly) {
  struct Case {
    const char* what;
    std::string moments;
    std::vector<double> freqs;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"a linear species",
       "IA = 0.0 IB = 11.5 IC = 11.5",
       {1637.9103},
       {"   1  0   HAR   AMUA", "  1   vib      1637.9103  0.0    1",
        "  2   rot    11.5000      1.0    2      ! 2D adiabatic rotor", ""}},
      {"an atom", "IA = 0.0 IB = 0.0 IC = 0.0", {}, {"   0  0   HAR   AMUA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd tmp;
    species("sp.log", c.freqs, -150.374756, c.moments);
    x2q::writekortal(x2q::read_gaussian("sp.log"), kGrain);
    Lines expected = {" Title", " sp"};
    expected.push_back(c.expected[0]);
    expected.push_back(" " + kGrain);
    expected.insert(expected.end(), c.expected.begin() + 1, c.expected.end());
    EXPECT_EQ(x2qtest::read_file("kortal.dat"), x2qtest::crlf(expected));
  }
}

TEST(Writekortal, EnergiesGrowInProcessingOrderAndEmptyBaseNames) {
  x2qtest::TempCwd tmp;
  species("a.lg", {100.0}, -1.5, "IA = 1 IB = 2 IC = 3");
  species("w1.log", {200.0}, -40.438407, "IA = 1 IB = 2 IC = 3");
  x2q::writekortal(x2q::read_gaussian("w1.log"), kGrain);
  x2q::writekortal(x2q::read_gaussian("a.lg"), kGrain);
  // -40.438407 has no exact double, which seventeen digits make visible. The empty base name
  // leaves its leading blank and four separating blanks, five in a row.
  EXPECT_EQ(x2qtest::read_file("energies"),
            x2qtest::crlf({" w1    -40.438406999999998     ", "     -1.5000000000000000     "}));
  // kortal.dat holds the last species only; its empty base name is a lone blank.
  const std::string kortal = x2qtest::read_file("kortal.dat");
  EXPECT_EQ(kortal.substr(0, 15), " Title\r\n \r\n   2");
  EXPECT_NE(kortal.find("    100.0000"), std::string::npos);
}

TEST(Writekortal, LongBaseNameIsWholeInTitleAndEnergies) {
  x2qtest::TempCwd tmp;
  const std::string base = std::string(50, 'k') + "-" + std::string(20, 'z');
  species(base + ".log", {300.0}, -2.25, "IA = 1 IB = 2 IC = 3");
  x2q::writekortal(x2q::read_gaussian(base + ".log"), kGrain);
  const std::string kortal = x2qtest::read_file("kortal.dat");
  EXPECT_EQ(kortal.substr(0, kortal.find("\r\n", 8) + 2), x2qtest::crlf({" Title", " " + base}));
  EXPECT_EQ(x2qtest::read_file("energies"), x2qtest::crlf({" " + base + "    -2.2500000000000000     "}));
}

TEST(Writekortal, FailingSpeciesLeavesEarlierFilesAlone) {
  x2qtest::TempCwd tmp;
  // Known old contents reveal a file that was emptied or extended before the failure.
  x2qtest::write_file("kortal.dat", "old\r\n");
  x2qtest::write_file("energies", " old    -1.0\r\n");
  x2qtest::write_file("nofreq.log", x2qtest::lf({x2qtest::charge_line(1)}));
  x2qtest::write_file("nofreq.coords.out", x2qtest::crlf({"PRINCIP", "A = 1 B = 2 C = 3"}));

  x2q::Species noreport;
  noreport.file = "noreport.log";
  EXPECT_THROW_MSG(x2q::writekortal(noreport, kGrain), x2q::IoFailure,
                   "cannot open 'noreport.coords.out' for reading: No such file or directory");
  EXPECT_EQ(x2qtest::stdout_of_stop([] { x2q::writekortal(x2q::read_gaussian("nofreq.log"), kGrain); }),
            " Impossible to find CHARGE and MULTIPLICITY or         Stoichiometry\n");
  EXPECT_EQ(x2qtest::read_file("kortal.dat"), "old\r\n");
  EXPECT_EQ(x2qtest::read_file("energies"), " old    -1.0\r\n");
}

}  // namespace
