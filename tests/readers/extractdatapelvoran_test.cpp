#include "readers/extractdatapelvoran.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "readers/calcrotor.hpp"
#include "readers/fixture_log.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"

namespace {

using x2q::PrincipalMoments;
using x2qtest::Lines;

// The run of blanks before "inertia" belongs to the text, since the tests compare the printed
// output exactly.
const std::string kWarning =
    "  WARNING: Reduced moment of     inertia will NOT be automatically added to .vibs file!\n";

// A report as the moments-of-inertia program leaves it, with its atom table.
Lines report(const Lines& tail) {
  Lines r = {" h2o",
             " NUMBER  SYMBOL     MASS          X           Y           Z",
             "       1    O    15.99491    0.000000    0.000000   -0.065775",
             "       2    H     1.00783    0.000000    0.759061    0.521953",
             "       3    H     1.00783    0.000000   -0.759061    0.521953",
             ""};
  x2qtest::append(r, tail);
  return r;
}

PrincipalMoments read_report(const Lines& lines, std::string* printed = nullptr,
                             const std::string& species = "h2o.log") {
  x2qtest::write_file(x2q::base_name(species) + ".coords.out", x2qtest::crlf(lines));
  PrincipalMoments m;
  const std::string out = x2qtest::stdout_of([&] { m = x2q::extractdatapelvoran(x2q::fixed(species, 72)); });
  if (printed) *printed = out;
  return m;
}

// The moments are nine free-form items, a label, an equals sign and a number for each. They may
// run over several lines and an empty one, and words after the ninth are ignored. 1.0D1 with its
// Fortran exponent is 10.
TEST(Extractdatapelvoran, MomentsOnOneLineOrSpread) {
  const std::vector<Lines> tails = {
      {"PRINCIPAL MOMENTS OF INERTIA (amu*Angstrom**2)", "IA = 1.0 IB = 10.0 IC = 10.5"},
      {"PRINCIP", "IA = 1.0", "IB = 10.0", "", "IC = 10.5  trailing words"},
      {"PRINCIPAL MOMENTS", "IA =  1.0E0  IB = 1.0D1", "IC = 10.5", "ROTATIONAL CONSTANTS"},
  };
  for (const auto& tail : tails) {
    SCOPED_TRACE(tail[1]);
    x2qtest::TempCwd tmp;
    std::string printed;
    const PrincipalMoments m = read_report(report(tail), &printed);
    EXPECT_EQ(m.first, 1.0);
    EXPECT_EQ(m.second, 10.0);
    EXPECT_EQ(m.third, 10.5);
    EXPECT_EQ(printed, "");
  }
}

TEST(Extractdatapelvoran, MarkersStartInColumnOneAndKeepTheirCase) {
  x2qtest::TempCwd tmp;
  // Near misses of the marker come first; the table rows are not probed at all,
  // so a row that looks like the marker is only a row.
  const PrincipalMoments m = read_report({" NUMBER", "       1 PRINCIPAL", "       2", "", " PRINCIPAL", "Principal",
                                          "PRINCI", "PRINCIP", "IA = 3.0 IB = 4.0 IC = 5.0"});
  EXPECT_EQ(m.first, 3.0);
  EXPECT_EQ(m.third, 5.0);
}

TEST(Extractdatapelvoran, OneWarningPerReducedMomentLineBeforeTheMoments) {
  x2qtest::TempCwd tmp;
  std::string printed;
  read_report(report({"  REDUCED MOMENT OF INERTIA = 1.2", "  REDUC", " REDUCED (one blank: not it)", "PRINCIPAL",
                      "IA = 1 IB = 2 IC = 3", "  REDUCED MOMENT after the moments"}),
              &printed);
  EXPECT_EQ(printed, kWarning + kWarning);
}

TEST(Extractdatapelvoran, ReportNameKeepsTheWholeNamePrefix) {
  x2qtest::TempCwd tmp;
  // 60 characters of base name: well past the old 52-character report name.
  const std::string species = std::string(60, 'w') + ".log";
  const PrincipalMoments m = read_report({"PRINCIPAL", "IA = 7 IB = 8 IC = 9"}, nullptr, species);
  EXPECT_EQ(m.second, 8.0);
}

TEST(Extractdatapelvoran, UnreadableReportsFailNamingReportReasonAndLine) {
  // A report that ends early: the companion did not finish writing it.
  const auto incomplete = [](int last) {
    return "'h2o.coords.out' ends at line " + std::to_string(last) +
           " before the principal moments: the output of pelvoran was incomplete";
  };
  struct Case {
    const char* what;
    Lines lines;
    std::string message;
    long line;
  };
  const std::vector<Case> cases = {
      {"no principal-moments line", report({"ROTATIONAL CONSTANTS"}), incomplete(7), 8},
      {"a table that never ends", {" NUMBER", "       1 O", "       2 H"}, incomplete(3), 4},
      {"a table row that is no integer",
       {" NUMBER", "  REDUCED", "", "PRINCIPAL"},
       "bad value in 'h2o.coords.out' line 2: 'REDUCE'",
       2},  // (I8): the first eight columns
      {"fewer than nine items", report({"PRINCIPAL", "IA = 1.0 IB = 10.0"}), incomplete(8), 9},
      {"a label fused to its equals sign", report({"PRINCIPAL", "IA= 1.0 IB= 10.0 IC= 10.5"}),
       "bad value in 'h2o.coords.out' line 8: 'IB='", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd tmp;
    EXPECT_THROW_AT(read_report(c.lines), x2q::IoFailure, c.message, c.line);
  }
  x2qtest::TempCwd tmp;
  EXPECT_THROW_MSG(x2q::extractdatapelvoran("none.log"), x2q::IoFailure,
                   "cannot open 'none.coords.out' for reading: No such file or directory");
}

TEST(Calcrotor, ClosestPairFormsThe2DRotor) {
  struct Case {
    double i1, i2, i3, krotor, rotor2d;
  };
  const std::vector<Case> cases = {
      {1.0, 10.0, 10.5, 1.0, std::sqrt(105.0)},  // d23 smallest
      {5.0, 5.5, 20.0, 20.0, std::sqrt(27.5)},   // d12 smallest
      {10.0, 1.0, 10.5, 1.0, std::sqrt(105.0)},  // d13 smallest
      {7.0, 0.0, 7.0, 0.0, 7.0},                 // linear, in any order
      {0.0, 7.0, 7.0, 0.0, 7.0},
      {7.0, 7.0, 0.0, 0.0, 7.0},
      {2.0, 4.0, 8.0, 2.0, std::sqrt(32.0)},  // tie d12 = d23: the first moment
      {3.0, 3.0, 3.0, 3.0, 3.0},
      {0.0, 0.0, 0.0, 0.0, 0.0},  // an atom: 0/0 everywhere
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.i1 << " " << c.i2 << " " << c.i3);
    const x2q::RotorMoments r = x2q::calcrotor(c.i1, c.i2, c.i3);
    EXPECT_DOUBLE_EQ(r.krotor, c.krotor);
    EXPECT_DOUBLE_EQ(r.rotor2d, c.rotor2d);
  }
}

}  // namespace
