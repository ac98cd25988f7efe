// The species data of the Gaussian reader (extractdataout's part of it).
#include <gtest/gtest.h>

#include "readers/fixture_log.hpp"
#include "readers/gaussian/read_gaussian.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace {

using x2q::Species;
using x2qtest::Lines;

const std::vector<x2qtest::FixtureAtom> kMethane = {{6, 0, 0, 0},
                                                    {1, 0.627949, 0.627949, 0.627949},
                                                    {1, -0.627949, -0.627949, 0.627949},
                                                    {1, -0.627949, 0.627949, -0.627949},
                                                    {1, 0.627949, -0.627949, -0.627949}};

Species extract(const Lines& log, const std::string& name = "sp.log") {
  x2qtest::write_file(name, x2qtest::lf(log));
  Species sp = x2q::read_gaussian(name);
  EXPECT_FALSE(sp.data_complaint) << "the species data were not all read";
  return sp;
}

// What reading the species data of bad.log stops or fails with.
void raise_data_complaint() { x2q::read_gaussian("bad.log").data_complaint.raise_if_any(); }

TEST(Extractdataout, FrequencyCalculationGivesTheWholeRecord) {
  x2qtest::TempCwd tmp;
  const Species rec = extract(x2qtest::frequency_log(
      1, "CH4", kMethane,
      {1354.8464, 1354.8464, 1354.8464, 1573.8876, 1573.8876, 3054.0104, 3167.0898, 3167.0898, 3167.0898}, 12,
      -40.438407));
  EXPECT_EQ(rec.mult, 1);
  EXPECT_EQ(rec.stoich, "CH4");
  ASSERT_EQ(rec.freqs.size(), 9u);
  EXPECT_DOUBLE_EQ(rec.freqs[0], 1354.8464);
  EXPECT_DOUBLE_EQ(rec.freqs[5], 3054.0104);
  EXPECT_DOUBLE_EQ(rec.freqs[8], 3167.0898);
  EXPECT_EQ(rec.symnum, 12);
  // The sixth decimal stands in column 65 and must be kept.
  EXPECT_DOUBLE_EQ(rec.ezpe, -40.438407);

  // A second read gives the same record.
  const Species again = x2q::read_gaussian("sp.log");
  EXPECT_EQ(again.freqs, rec.freqs);
  EXPECT_EQ(again.symnum, 12);
}

TEST(Extractdataout, FrequencyLineRules) {
  struct Case {
    const char* what;
    Lines freq_lines;
    std::vector<double> expected;
    std::vector<double> imag;  // the dropped ones, as magnitudes
  };
  const std::vector<Case> cases = {
      {"transition state: the first value is dropped",
       {" Frequencies --  -1791.1825                41.1174               378.7952",
        " Frequencies --    383.5046               573.7342"},
       {41.1174, 378.7952, 383.5046, 573.7342},
       {1791.1825}},
      {"every negative value of a line is imaginary, whichever column",
       {" Frequencies --   -500.0000              -120.5000               300.0000",
        " Frequencies --    310.0000               -20.0000               -10.0000"},
       {300.0, 310.0},
       {500.0, 120.5, 20.0, 10.0}},
      {"negative first values later on are dropped too",
       {" Frequencies --    100.0000               200.0000               300.0000", " Frequencies --   -400.0000"},
       {100.0, 200.0, 300.0},
       {400.0}},
      {"a zero second value counts as absent, a zero first value does not",
       {" Frequencies --      0.0000                 0.0000               500.0000"},
       {0.0, 500.0},
       {}},
      {"a last line with one value",
       {" Frequencies --    100.0000               200.0000               300.0000", " Frequencies --    400.0000",
        " Red. masses --     1.0000"},
       {100.0, 200.0, 300.0, 400.0},
       {}},
      {"high-precision lines with a triple dash", {" Frequencies ---   1637.9103"}, {1637.9103}, {}},
      {"an atom: no frequency line", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd tmp;
    Lines log = {x2qtest::charge_line(2), x2qtest::stoich_line("C2H5(2)")};
    x2qtest::append(log, c.freq_lines);
    x2qtest::append(log, x2qtest::thermochemistry(1, -79.064202));
    const Species rec = extract(log);
    EXPECT_EQ(rec.freqs, c.expected);
    EXPECT_EQ(rec.imag, c.imag);
  }
}

TEST(Extractdataout, StoichiometrySuffix) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"CH4", "CH4"},
      {"CH3(2)", "CH3"},
      {"H(2)", "H"},
      {"C2H5(10)", "C2H5"},
      {"(2)", ""},
      {"X)", "X)"},
      // Charged species: the charge, or charge and spin, go with the group.
      {"C7H7S(1-)", "C7H7S"},
      {"Al2(1+,2)", "Al2"},
      {"C5H20N6Ru(2+)", "C5H20N6Ru"},
      {"H3O(1+,2)", "H3O"}};
  for (const auto& [printed, kept] : cases) {
    SCOPED_TRACE(printed);
    x2qtest::TempCwd tmp;
    Lines log = {x2qtest::charge_line(1), x2qtest::stoich_line(printed)};
    x2qtest::append(log, x2qtest::thermochemistry(1, -1.0));
    EXPECT_EQ(extract(log).stoich, kept);
  }
}

TEST(Extractdataout, ChargeLineMatchingAndSymmetryNumbers) {
  x2qtest::TempCwd tmp;
  Lines log = {"  Charge =  0 Multiplicity = 5",  // two leading blanks: not the key
               "Charge =  0 Multiplicity = 6",    // none: not the key either
               " Charge =  0 Multiplicity = x",   // sixth item not an integer: passed over
               x2qtest::charge_line(3),           x2qtest::charge_line(4),
               x2qtest::stoich_line("O2(3)"),     " Frequencies --  1637.9103",
               " Temperature   298.150 Kelvin.",  " ROTATIONAL SYMMETRY NUMBER  3.",
               " Rotational symmetry number 12.", " Sum of electronic and zero-point Energies=           -150.374756"};
  const Species rec = extract(log);
  EXPECT_EQ(rec.mult, 3);
  EXPECT_EQ(rec.charge, 0);
  EXPECT_EQ(rec.stoich, "O2");
  EXPECT_EQ(rec.symnum, 12);  // the later symmetry line wins
  EXPECT_DOUBLE_EQ(rec.ezpe, -150.374756);

  // Without a symmetry line none is printed (the writers take 1); the
  // upper-case form alone is read.
  Lines none = {x2qtest::charge_line(1), x2qtest::stoich_line("H2"), " Temperature  ",
                " Sum of electronic and zero-point Energies=             -1.166015"};
  EXPECT_EQ(extract(none).symnum, std::nullopt);
  Lines upper = none;
  upper.insert(upper.begin() + 3, " ROTATIONAL SYMMETRY NUMBER  2.");
  EXPECT_EQ(extract(upper).symnum, 2);
}

TEST(Extractdataout, EnergyColumns) {
  // Columns 52-65: a number ending in column 64 reads the same; one without a
  // decimal point takes its last six digits as the fraction.
  const std::vector<std::pair<std::string, double>> cases = {
      {" Sum of electronic and zero-point Energies=            -40.438407", -40.438407},
      {" Sum of electronic and zero-point Energies=           -76.123456", -76.123456},
      {" Sum of electronic and zero-point Energies=             -76123456", -76.123456},
      {" Sum of electronic and zero-point Energies=            -40.438407 junk", -40.438407},
  };
  for (const auto& [line, value] : cases) {
    SCOPED_TRACE(line);
    x2qtest::TempCwd tmp;
    const Species rec = extract({x2qtest::charge_line(1), x2qtest::stoich_line("CH4"), " Temperature  ", line});
    EXPECT_DOUBLE_EQ(rec.ezpe, value);
  }
}

TEST(Extractdataout, MissingDataStopsWithItsMessage) {
  const std::string msg1 = " Impossible to find CHARGE and MULTIPLICITY or         Stoichiometry\n";
  const std::string msg2 = " Impossible to find MASS, ESN and ZPE\n";
  struct Case {
    const char* what;
    Lines log;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no charge line", {x2qtest::stoich_line("CH4")}, msg1},
      {"only a charge line without an integer", {" Charge =  0 Multiplicity = one"}, msg1},
      {"no stoichiometry line", {x2qtest::charge_line(1), " Frequencies --  100.0"}, msg1},
      {"no energy line",
       {x2qtest::charge_line(1), x2qtest::stoich_line("CH4"), " Temperature   298.150",
        " Rotational symmetry number 12."},
       msg2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd tmp;
    x2qtest::write_file("bad.log", x2qtest::lf(c.log));
    EXPECT_EQ(x2qtest::stdout_of_stop(raise_data_complaint), c.message);
  }
}

TEST(Extractdataout, UnreadableDataFailsNamingFileReasonAndLine) {
  const Lines head = {x2qtest::charge_line(1), x2qtest::stoich_line("CH4")};
  const std::string energy = " Sum of electronic and zero-point Energies=            -40.438407";
  struct Case {
    const char* what;
    Lines tail;  // after the charge and stoichiometry lines
    std::string message;
    long line;
  };
  const std::vector<Case> cases = {
      {"the file ends inside the frequencies",
       {" Frequencies --  100.0", "  1 1 0.0"},
       "end of file before the Temperature line that ends the frequencies in 'bad.log'",
       4},
      {"a frequency that is no number",
       {" Frequencies --  100.0", " Frequencies --  1O0.0", " Temperature  "},
       "cannot read the frequencies in 'bad.log' (line 4)",
       4},
      {"a symmetry number that is no integer",
       {" Temperature  ", " Rotational symmetry number  x.", energy},
       "cannot read the rotational symmetry number in 'bad.log' (line 4)",
       4},
      {"an empty symmetry number",
       {" Temperature  ", "", " Rotational symmetry number", energy},
       "cannot read the rotational symmetry number in 'bad.log' (line 5)",
       5},
      {"an energy that is no number",
       {" Temperature  ", " Sum of electronic and zero-point Energies=            -40.43B407"},
       "cannot read the sum of electronic and zero-point energies in 'bad.log' (line 4)",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd tmp;
    Lines log = head;
    x2qtest::append(log, c.tail);
    x2qtest::write_file("bad.log", x2qtest::lf(log));
    EXPECT_THROW_AT(raise_data_complaint(), x2q::IoFailure, c.message, c.line);
  }
  {
    // The free-form read of the stoichiometry runs on to the end of the file.
    x2qtest::TempCwd tmp;
    x2qtest::write_file("bad.log", x2qtest::lf({x2qtest::charge_line(1), " Stoichiometry"}));
    EXPECT_THROW_AT(raise_data_complaint(), x2q::IoFailure, "cannot read the stoichiometry in 'bad.log' (line 2)", 2);
  }
  x2qtest::TempCwd tmp;
  EXPECT_THROW_MSG(x2q::read_gaussian("missing.log"), x2q::IoFailure,
                   "cannot open 'missing.log' for reading: No such file or directory");
}

TEST(Extractdataout, MoreThan900FrequenciesStopsNamingFileAndLimit) {
  x2qtest::TempCwd tmp;
  std::vector<double> freqs(900, 1000.0);
  Lines log = {x2qtest::charge_line(1), x2qtest::stoich_line("C300H302")};
  x2qtest::append(log, x2qtest::frequency_block(freqs));
  x2qtest::append(log, x2qtest::thermochemistry(1, -1.0));
  x2qtest::write_file("big.log", x2qtest::lf(log));
  EXPECT_EQ(extract(log, "big.log").freqs.size(), 900u);  // the limit itself is fine

  freqs.push_back(2000.0);
  log = {x2qtest::charge_line(1), x2qtest::stoich_line("C300H302")};
  x2qtest::append(log, x2qtest::frequency_block(freqs));
  x2qtest::append(log, x2qtest::thermochemistry(1, -1.0));
  x2qtest::write_file("big.log", x2qtest::lf(log));
  const std::string out = x2qtest::stdout_of_stop([] { x2q::read_gaussian("big.log").data_complaint.raise_if_any(); });
  EXPECT_NE(out.find("900"), std::string::npos) << out;
  EXPECT_NE(out.find("big.log"), std::string::npos) << out;
}

// Real logs: a charged species keeps its formula without the charge group, and
// three negative values on one line are three imaginary modes (Gaussian's own
// thermochemistry says it ignored three).
TEST(Extractdataout, ChargedSpeciesAndImaginaryModesOfRealLogs) {
  REALWORLD_OR_SKIP();
  const Species anion = x2q::read_gaussian((x2qtest::realworld_dir() / "tols_anion.log").string());
  EXPECT_FALSE(anion.data_complaint);
  EXPECT_EQ(anion.stoich, "C7H7S");  // printed "C7H7S(1-)"
  EXPECT_EQ(anion.charge, -1);

  const Species chex = x2q::read_gaussian((x2qtest::realworld_dir() / "planar_chex.log").string());
  EXPECT_FALSE(chex.data_complaint);
  EXPECT_EQ(chex.imag, (std::vector<double>{347.7647, 243.5383, 243.1500}));
  EXPECT_EQ(chex.freqs.size() + chex.imag.size(), 3 * 18 - 6u);
  for (double f : chex.freqs) EXPECT_GT(f, 0.0);
  EXPECT_NE(x2qtest::read_file(x2qtest::realworld_dir() / "planar_chex.log").find("3 imaginary frequencies ignored"),
            std::string::npos);
}

}  // namespace
