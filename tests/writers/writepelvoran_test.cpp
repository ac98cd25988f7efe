#include "writers/writepelvoran.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "chem/atomtype.hpp"
#include "readers/fixture_log.hpp"
#include "readers/gaussian/read_gaussian.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace {

using x2qtest::Lines;
using x2qtest::Orientation;

const std::vector<x2qtest::FixtureAtom> kWater = {
    {8, 0.0, 0.0, 0.119262}, {1, 0.0, 0.763239, -0.477047}, {1, 0.0, -0.763239, -0.477047}};

// A one-atom geometry told apart by its x coordinate.
std::vector<x2qtest::FixtureAtom> marker(double x) { return {{6, x, 0.0, 0.0}}; }

// The count is taken from the atom lines, so the two agree: three lines give "  3". The cast
// serves the floating-point format.
std::string pelvoran_dat(const std::string& title, const Lines& atom_lines) {
  Lines l = {title, " ANGS", x2qtest::fmt("%3.0f", static_cast<double>(atom_lines.size()))};
  x2qtest::append(l, atom_lines);
  x2qtest::append(l, {" 0 , 0", "", "", " Please check internal rotors", ""});
  return x2qtest::crlf(l);
}

// x is text already laid out in twelve columns, such as "    1.000000", because it follows the
// atom number directly.
std::string marker_dat(const std::string& title, const char* x) {
  return pelvoran_dat(title, {std::string("  C    1") + x + "    0.000000    0.000000"});
}

void run(const std::string& file, const Lines& log) {
  x2qtest::write_file(file, x2qtest::lf(log));
  x2q::writepelvoran(x2q::read_gaussian(file));
}

TEST(Writepelvoran, FrequencyCalculationAloneUsesTheFirstTable) {
  x2qtest::TempCwd tmp;
  run("h2o.log", x2qtest::frequency_log(1, "H2O", kWater, {1648.1, 3813.4, 3925.6}, 2, -76.4));
  EXPECT_EQ(x2qtest::read_file("pelvoran.dat"), pelvoran_dat(" h2o", {"  O    1    0.000000    0.000000    0.119262",
                                                                      "  H    2    0.000000    0.763239   -0.477047",
                                                                      "  H    3    0.000000   -0.763239   -0.477047"}));
}

TEST(Writepelvoran, LastCompletedOptimizationDecides) {
  // Geometry 1 starts the file; each completed optimization brings the table
  // after it; one after the zero-point line comes too late.
  auto log = [](int optimizations) {
    // With two optimizations the x values run 1.0, 1.5, completed, 2.0, 1.5, 1.5, completed, 3.0,
    // 1.5, zero-point, completed, 9.0, and 3.0 is wanted. The 1.5 tables expose a choice of the
    // last table before the marker, or of the last one after it.
    Lines t = {x2qtest::charge_line(1)};
    x2qtest::append(t, x2qtest::orientation_table(Orientation::Input, marker(1.0)));
    for (int i = 1; i <= optimizations; ++i) {
      x2qtest::append(t, x2qtest::orientation_table(Orientation::Standard, marker(1.5)));
      t.push_back(" Optimization completed.");
      t.push_back("    -- Stationary point found.");
      x2qtest::append(t, x2qtest::orientation_table(Orientation::Input, marker(1.0 + i)));
      x2qtest::append(t, x2qtest::orientation_table(Orientation::Standard, marker(1.5)));
    }
    x2qtest::append(t, x2qtest::frequency_block({500.0}));
    x2qtest::append(t, x2qtest::thermochemistry(1, -38.0));
    t.push_back(" Optimization completed.");
    x2qtest::append(t, x2qtest::orientation_table(Orientation::Input, marker(9.0)));
    return t;
  };
  const std::vector<std::pair<int, const char*>> cases = {
      {0, "    1.000000"}, {1, "    2.000000"}, {2, "    3.000000"}};
  for (const auto& [optimizations, x] : cases) {
    SCOPED_TRACE(optimizations);
    x2qtest::TempCwd tmp;
    run("c.log", log(optimizations));
    EXPECT_EQ(x2qtest::read_file("pelvoran.dat"), marker_dat(" c", x));
  }
}

TEST(Writepelvoran, SymbolsTitlesAndEmptyTables) {
  x2qtest::TempCwd tmp;
  Lines log = x2qtest::orientation_table(Orientation::Standard,
                                         {{2, -1.25, 0, 0}, {0, 5, 5, 5}, {99, 0, -10.5, 0}, {120, 0, 0, 100.0}});
  x2qtest::append(log, x2qtest::thermochemistry(1, -1.0));
  run("a.lg", log);  // no base name: the title is a lone blank
  EXPECT_EQ(x2qtest::read_file("pelvoran.dat"), pelvoran_dat(" ", {" He    1   -1.250000    0.000000    0.000000",
                                                                   " XX    2    0.000000  -10.500000    0.000000",
                                                                   " XX    3    0.000000    0.000000  100.000000"}));

  log = x2qtest::orientation_table(Orientation::Standard, {{0, 1, 1, 1}, {-1, 2, 2, 2}});
  x2qtest::append(log, x2qtest::thermochemistry(1, -1.0));
  const std::string long_name = std::string(50, 'L') + "-" + std::string(30, 'm');
  run(long_name + ".log", log);
  EXPECT_EQ(x2qtest::read_file("pelvoran.dat"), pelvoran_dat(" " + long_name, {}));
}

TEST(Atomtype, Symbols) {
  const std::vector<std::pair<int, std::string>> cases = {{1, " H"},  {2, "He"},   {6, " C"},  {17, "Cl"},
                                                          {53, " I"}, {74, " W"},  {92, " U"}, {98, "Cf"},
                                                          {99, "XX"}, {100, "XX"}, {118, "XX"}};
  for (const auto& [z, symbol] : cases) EXPECT_EQ(x2q::atomtype(z), symbol) << z;
}

// Without a zero-point section the completed optimization still decides, hence x = 4.0. The file
// is compared after the stop, so it has to be complete before the run ends.
TEST(Writepelvoran, NoFrequencyCalculationWarnsAndStopsAfterWriting) {
  x2qtest::TempCwd tmp;
  Lines log = {x2qtest::charge_line(1)};
  x2qtest::append(log, x2qtest::orientation_table(Orientation::Input, marker(1.0)));
  log.push_back(" Optimization completed.");
  x2qtest::append(log, x2qtest::orientation_table(Orientation::Input, marker(4.0)));
  log.push_back(" Normal termination of Gaussian 09");
  x2qtest::write_file("opt.log", x2qtest::lf(log));
  EXPECT_EQ(x2qtest::stdout_of_stop([] { x2q::writepelvoran(x2q::read_gaussian("opt.log")); }),
            "   WARNING \n   It does not seem a frequencies calculation output file. \n");
  EXPECT_EQ(x2qtest::read_file("pelvoran.dat"), marker_dat(" opt", "    4.000000"));
}

TEST(Writepelvoran, MissingLogOrGeometryIsAnIoFailure) {
  x2qtest::TempCwd tmp;
  EXPECT_THROW_MSG(x2q::writepelvoran(x2q::read_gaussian("absent.log")), x2q::IoFailure,
                   "cannot open 'absent.log' for reading: No such file or directory");
  // A completed optimization with no table after it.
  Lines log = x2qtest::orientation_table(Orientation::Input, marker(1.0));
  // The marker follows the last table, so the search for another one runs to the end of the file.
  log.push_back(" Optimization completed.");
  x2qtest::append(log, x2qtest::thermochemistry(1, -1.0));
  x2qtest::write_file("trunc.log", x2qtest::lf(log));
  // Different contents beforehand show that the writer replaced the file before it failed.
  x2qtest::write_file("pelvoran.dat", "earlier species\r\n");
  // Reading outside the macro keeps a failure of read_gaussian from passing for one of the writer.
  const x2q::Species sp = x2q::read_gaussian("trunc.log");
  EXPECT_THROW_MSG(x2q::writepelvoran(sp), x2q::IoFailure, "end of file before an orientation table in 'trunc.log'");
  // The first table stands: pelvoran.dat holds it, as it did before the failure.
  EXPECT_EQ(x2qtest::read_file("pelvoran.dat"), marker_dat(" trunc", "    1.000000"));
}

}  // namespace
