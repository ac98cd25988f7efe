// The moments-of-inertia program on small geometries and on faulty input.
#include <gtest/gtest.h>

#include <cmath>

#include "common/physics.hpp"
#include "pelvoran/read_pelvoran_dat.hpp"
#include "pelvoranrun.hpp"
#include "readers/calcrotor.hpp"
#include "readers/extractdatapelvoran.hpp"
#include "support/test_dirs.hpp"

namespace {

using pelvorantest::Centre;

// Both values come from the shared isotope table, so the expected moments follow whatever masses
// it holds. They are dereferenced before any test runs, so the table must have entries for 6 and
// 8.
const double mO = *suite::isotope_mass(8);
const double mC = *suite::isotope_mass(6);

// O-C-O along the oblique axis (0.6, 0.8, 0), half-length 1.16 angstrom, with
// the carbon pushed off the axis by delta along (-0.8, 0.6, 0). By symmetry the
// axes are fixed and the moments exact: 2 mO mC delta^2 / M about the molecular
// axis, 2 mO a^2 about the bend direction, their sum about the normal.
std::vector<Centre> bent_co2(double delta) {
  // 0.696 and 0.928 are 1.16 times 0.6 and 0.8. dat_text prints six decimals, so delta has to
  // survive that: 1e-4 puts the carbon at -0.00008, 0.00006, which is written in full, while 1e-6
  // would be rounded.
  return {{8, 0.696, 0.928, 0.0}, {6, -0.8 * delta, 0.6 * delta, 0.0}, {8, -0.696, -0.928, 0.0}};
}

TEST(Pelvoran, NearlyLinearMoleculeKeepsItsTinyMoment) {
  x2qtest::TempCwd cwd;
  const double delta = 1e-4;
  const auto run = pelvorantest::run_pelvoran(pelvorantest::dat_text("bent", bent_co2(delta)));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto r = pelvorantest::parse_report(run.out_file);
  // The tolerance of 1e-9 of this is about 9e-17, far below the spacing of doubles near ib (about
  // 43, spacing 7e-15). A moment got by cancelling terms of ib's size would miss it.
  const double small = 2 * mO * mC * delta * delta / (2 * mO + mC);  // about 8.7e-8
  const double ib = 2 * mO * 1.16 * 1.16;
  EXPECT_NEAR(r.moments[0], small, 1e-9 * small);
  EXPECT_NEAR(r.moments[1], ib, 1e-10 * ib);
  // For a planar molecule the moment about the normal is the sum of the other two. The tolerance,
  // about 4e-9, is less than small, so a third moment equal to plain ib fails.
  EXPECT_NEAR(r.moments[2], ib + small, 1e-10 * ib);
  EXPECT_EQ(r.table_rows, 3);
}

TEST(Pelvoran, LinearMoleculeAndAtomGiveExactZeros) {
  const double ib = 2 * mO * 1.16 * 1.16;
  struct Case {
    const char* name;
    std::vector<Centre> atoms;
    std::array<double, 3> moments;
  } cases[] = {
      {"oblique CO2", bent_co2(0.0), {0.0, ib, ib}},
      {"CO2 on z", {{8, 0, 0, 1.16}, {6, 0, 0, 0}, {8, 0, 0, -1.16}}, {0.0, ib, ib}},
      {"atom off the origin", {{26, 3.25, -1.5, 7.125}}, {0.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    x2qtest::TempCwd cwd;
    const auto run = pelvorantest::run_pelvoran(pelvorantest::dat_text("lin", c.atoms));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto r = pelvorantest::parse_report(run.out_file);
    // Compared exactly, because a residue of even 1e-15 would give a huge finite rotational
    // constant in place of the infinite one looked for below.
    EXPECT_EQ(r.moments[0], 0.0);
    for (int k = 1; k < 3; ++k) EXPECT_NEAR(r.moments[k], c.moments[k], 1e-10 * ib + 1e-300);
    // A zero moment has no finite rotational constant; it must be said, not crash.
    bool infinite = false;
    for (const auto& l : r.lines) infinite |= l.rfind("A = infinite", 0) == 0;
    EXPECT_TRUE(infinite);
  }
}

TEST(Pelvoran, ReportHoldsTitleMassesAndCentredCoordinates) {
  x2qtest::TempCwd cwd;
  // A title that begins like the table marker must not open a table.
  const auto run = pelvorantest::run_pelvoran(pelvorantest::dat_text("NUMBER9", {{1, 0, 0, 0.0}, {17, 0, 0, 1.274}}));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto r = pelvorantest::parse_report(run.out_file);
  ASSERT_GE(r.lines.size(), 6u);
  EXPECT_EQ(r.lines[0], " Title: NUMBER9");
  const double mH = *suite::isotope_mass(1), mCl = *suite::isotope_mass(17);
  const double zc = mCl * 1.274 / (mH + mCl);
  char row[160];
  std::snprintf(row, sizeof row, "%8d  %-6s%16.10f  %16.10f  %16.10f  %16.10f", 2, "Cl", mCl, 0.0, 0.0, 1.274 - zc);
  bool found = false;
  for (const auto& l : r.lines) found |= l == row;
  EXPECT_TRUE(found) << "no row " << row;
  const double i = mH * mCl / (mH + mCl) * 1.274 * 1.274;
  EXPECT_NEAR(r.moments[1], i, 1e-10 * i);
  EXPECT_EQ(r.moments[0], 0.0);
}

TEST(Pelvoran, HandEditedSpacingReadsTheSame) {
  // Tabs, extra blanks, LF ends, lower case, no closing lines, exponent forms.
  const std::string edited =
      "water\n angs\n3\n\to 1  0.0   0.0 0.1173\n H  2 0.0 0.7572 -0.4692\nH 3 0 -7.572D-1 -4.692e-1\n";
  const auto a = pelvoran::parse_pelvoran_dat(edited, "pelvoran.dat");
  const auto b = pelvoran::parse_pelvoran_dat(
      pelvorantest::dat_text("water", {{8, 0, 0, 0.1173}, {1, 0, 0.7572, -0.4692}, {1, 0, -0.7572, -0.4692}}),
      "pelvoran.dat");
  ASSERT_EQ(a.atoms.size(), 3u);
  ASSERT_EQ(b.atoms.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // dat_text writes the table's symbol, so equality here shows that the lower-case "o" is
    // normalised on reading.
    EXPECT_EQ(a.atoms[i].symbol, b.atoms[i].symbol);
    EXPECT_EQ(a.atoms[i].mass, b.atoms[i].mass);
    EXPECT_DOUBLE_EQ(a.atoms[i].y, b.atoms[i].y);
    EXPECT_DOUBLE_EQ(a.atoms[i].z_coord, b.atoms[i].z_coord);
  }
  // The title line is kept with its leading blank; only the line end is dropped. dat_text supplies
  // the blank in the second case.
  EXPECT_EQ(a.title, "water");
  EXPECT_EQ(b.title, " water");
}

TEST(Pelvoran, ColumnsThatTouchStillRead) {
  // -1000.000000 fills its twelve columns and meets the sequence number.
  const std::string dat = x2qtest::crlf({" far", " ANGS", "  1", "  C    1-1000.000000   -0.500000 1234.500000"});
  // Splitting at blanks would give "1-1000.000000" as one token and leave too few fields. The
  // sequence number ends at column 8 and three fields of twelve follow, as dat_text lays them out.
  const auto m = pelvoran::parse_pelvoran_dat(dat, "pelvoran.dat");
  ASSERT_EQ(m.atoms.size(), 1u);
  EXPECT_EQ(m.atoms[0].x, -1000.0);
  EXPECT_EQ(m.atoms[0].y, -0.5);
  EXPECT_EQ(m.atoms[0].z_coord, 1234.5);
}

TEST(Pelvoran, MalformedInputNamesTheLine) {
  const std::string h = "  H    1    0.000000    0.000000    0.000000";
  struct Case {
    std::vector<std::string> lines;
    int line;
    const char* says;
  } cases[] = {
      {{}, 1, "missing title"},
      {{" t"}, 2, "missing unit"},
      {{" t", " NM"}, 2, "ANGS"},
      {{" t", " ANGS"}, 3, "missing atom count"},
      {{" t", " ANGS", "two"}, 3, "atom count"},
      {{" t", " ANGS", " -1"}, 3, "atom count"},
      {{" t", " ANGS", "  2", h}, 5, "missing atom line"},
      {{" t", " ANGS", "  2", h, "  H    2    0.0 0.0"}, 5, "bad atom line"},
      {{" t", " ANGS", "  1", "  H    x    0.0 0.0 0.0"}, 4, "bad atom line"},
      {{" t", " ANGS", "  1", " Xq    1    0.0 0.0 0.0"}, 4, "unknown element symbol \"Xq\""},
      {{" t", " ANGS", "  1", h, "  H    2    0.0 0.0 0.7", " 0 , 0"}, 5, "beyond the atom count"},
  };
  for (const auto& c : cases) {
    const std::string text = x2qtest::crlf(c.lines);
    SCOPED_TRACE(text);
    try {
      pelvoran::parse_pelvoran_dat(text, "pelvoran.dat");
      // Reached only when the parser returns normally. An exception of a type other than
      // InputError is not caught here and fails the test by itself.
      ADD_FAILURE() << "accepted";
    } catch (const pelvoran::InputError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(Pelvoran, ProgramRejectsBadInputWithStatusAndMessage) {
  x2qtest::TempCwd cwd;
  const auto bad = pelvorantest::run_pelvoran(x2qtest::crlf({" t", " ANGS", "  1", " Zz    1  0 0 0"}));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("pelvoran.dat, line 4"), std::string::npos) << bad.err;
  EXPECT_TRUE(bad.out_file.empty());

  // The input left by the run above has to go, and the program is started directly because
  // run_pelvoran would write pelvoran.dat again.
  std::filesystem::remove("pelvoran.dat");
  const auto missing = x2qtest::run_program({(x2qtest::bin_dir() / "pelvoran").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("pelvoran.dat"), std::string::npos) << missing.err;
}

}  // namespace

namespace {

TEST(Pelvoran, ReportReadsBackThroughTheConverter) {
  // The converter reads the species' copy of the report and reduces the moments
  // to its two rotors; a linear molecule must leave the K-rotor absent (0).
  const double delta = 1e-4;
  const double ib = 2 * mO * 1.16 * 1.16;
  const double small = 2 * mO * mC * delta * delta / (2 * mO + mC);
  struct Case {
    std::vector<Centre> atoms;
    std::array<double, 3> moments;
    double krotor;
  } cases[] = {
      {bent_co2(0.0), {0.0, ib, ib}, 0.0},
      {bent_co2(delta), {small, ib, ib + small}, small},
      {{{1, 0, 0, 0}}, {0.0, 0.0, 0.0}, 0.0},
  };
  for (const auto& c : cases) {
    x2qtest::TempCwd cwd;
    const auto run = pelvorantest::run_pelvoran(pelvorantest::dat_text("mol", c.atoms));
    ASSERT_EQ(run.status, 0) << run.err;
    // No mol.log is written: the name passed below only leads the converter to this copy.
    x2qtest::write_file("mol.coords.out", run.out_file);
    const auto m = x2q::extractdatapelvoran("mol.log");
    const std::array<double, 3> got{m.first, m.second, m.third};
    // At about 4e-8 this tolerance is half of small, so it says little about the first moment; the
    // K-rotor check below is the strict one.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.moments[k], 1e-9 * ib) << "moment " << k;
    const auto rotors = x2q::calcrotor(m.first, m.second, m.third);
    // With an expected value of 0 the tolerance is 0 too, so the K-rotor must then be exactly 0.
    EXPECT_NEAR(rotors.krotor, c.krotor, 1e-9 * c.krotor);
    // The 2-D rotor is the geometric mean of the two larger moments: ib for the linear molecule, 0
    // for the atom.
    EXPECT_NEAR(rotors.rotor2d, std::sqrt(c.moments[1] * c.moments[2]), 1e-9 * ib);
  }
}

}  // namespace
