// The details of a Gaussian log beyond the batch's data, on cut-down lines in
// Gaussian's own layouts.
#include "readers/gaussian/gaussian_details.hpp"

#include <gtest/gtest.h>

#include "readers/fixture_log.hpp"

namespace {

x2q::Species details(const std::vector<std::string>& lines) {
  x2q::Species sp;
  x2q::read_gaussian_details(x2q::LogText::of_lines("d.log", lines), sp);
  return sp;
}

TEST(GaussianDetails, RouteArchiveAndEnergiesOfTheFrequencyGeometry) {
  const x2q::Species sp = details({
      " Gaussian 09:  ES64L-G09RevD.01 24-Apr-2013",
      " ----------------------------------------------------------------------",
      " #P opt freq mp2/6-31g(d) scf=(tight, direct) integral=(grid=ultrafine, A",
      "",  // a wrapped route may hold an empty line: passed over
      " cc2E=12)",
      " ----------------------------------------------------------------------",
      " SCF Done:  E(RHF) =  -76.0107465155     A.U. after   10 cycles",
      " E2=       -0.2580542031D+00 EUMP2=       -0.76268800718D+02",
      "  Full point group                 C2V     NOp   4",
      " Full point group                 C2V     NOp   4",
      " SCF Done:  E(RHF) =  -76.0107465999     A.U. after    5 cycles",
      " E2 =    -0.2012345678D+00 EUMP2 =    -0.76211981167D+02",
      " Zero-point correction=                           0.020888 (Hartree/Particle)",
      " Sum of electronic and zero-point Energies=            -76.191093",
      " SCF Done:  E(RHF) =  -76.1 A.U. after    5 cycles",  // a later job step
      " Full point group                 CS      NOp   2",
      " CBS-QB3 (0 K)=           -76.337367 CBS-QB3 Energy=             -76.334532",
      " G4(0 K)=                 -76.340000 G4 Energy=                  -76.337000",
      " 1\\1\\GINC-NODE\\FOpt\\RMP2-FC\\6-31G(d)\\H2O1\\USER\\01-Jan-2020\\0\\\\#P",
      "  opt\\\\@",
      " 1\\1\\GINC-NODE\\Freq\\RMP2-FC\\6-31G(d)\\H2O1\\USER\\01-Jan-2020\\0\\\\#P op",
      " t freq\\\\water\\\\0,1\\O\\H,1,0.96\\H,1,0.96,2,104.5\\\\Version=ES64L-G09Re",
      " vD.01\\State=1-A1\\HF=-76.0107466\\\\@",
  });
  EXPECT_EQ(sp.version, "09 Revision D.01");
  EXPECT_EQ(sp.route, "#P opt freq mp2/6-31g(d) scf=(tight, direct) integral=(grid=ultrafine, Acc2E=12)");
  EXPECT_EQ(sp.level, "MP2-FC/6-31G(d)");  // the frequency job's entry, without the R of the reference
  EXPECT_EQ(sp.point_group, "C2V");        // the last one before the zero-point correction
  ASSERT_TRUE(sp.eelec && sp.zpe);
  EXPECT_DOUBLE_EQ(*sp.eelec, -76.211981167);  // MP2 of the frequency geometry, not its SCF energy
  EXPECT_DOUBLE_EQ(*sp.zpe, 0.020888);
  ASSERT_EQ(sp.composite.size(), 2u);
  EXPECT_EQ(sp.composite[0].method, "CBS-QB3");
  EXPECT_DOUBLE_EQ(sp.composite[0].e0, -76.337367);
  EXPECT_EQ(sp.composite[1].method, "G4");
  EXPECT_DOUBLE_EQ(sp.composite[1].e0, -76.34);
}

TEST(GaussianDetails, WhatALogDoesNotPrintStaysEmpty) {
  const x2q::Species sp = details({"", " #", " 1\\1\\", " E2", " SCF Done:", " Gaussian 1:", " (0 K)= x"});
  EXPECT_EQ(sp.version, "");
  EXPECT_EQ(sp.route, "");
  EXPECT_EQ(sp.level, "");
  EXPECT_EQ(sp.point_group, "");
  EXPECT_FALSE(sp.eelec);
  EXPECT_FALSE(sp.zpe);
  EXPECT_TRUE(sp.composite.empty());
  EXPECT_TRUE(sp.modes.empty());
}

TEST(GaussianDetails, ModesOfTheFirstCalculationAndWhyNoneWhenABlockIsBroken) {
  // A five-decimal section, its three-column repeat, then a later calculation.
  const std::vector<std::string> log = {
      " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering",
      "                         1",
      "       Frequencies ---   100.1234",
      "  Coord Atom Element:",
      "    1     1     6          0.01234",
      "    2     1     6         -0.02345",
      "    3     1     6          0.03456",
      "    1     2     1          0.40000",
      "    2     2     1         -0.50000",
      "    3     2     1          0.60000",
      " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering",
      " Frequencies --    100.1234",
      "  Atom  AN      X      Y      Z",
      "     1   6     0.01  -0.02   0.03",
      "     2   1     0.40  -0.50   0.60",
      " - Thermochemistry -",
      " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering",
      " Frequencies --    555.0000",
      "  Atom  AN      X      Y      Z",
      "     1   6     0.11   0.12   0.13",
      "     2   1     0.14   0.15   0.16",
  };
  const x2q::Species sp = details(log);
  ASSERT_EQ(sp.modes.size(), 1u);
  EXPECT_EQ(sp.modes[0].freq, 100.1234);
  EXPECT_EQ(sp.modes[0].disp, (std::vector<double>{0.01234, -0.02345, 0.03456, 0.4, -0.5, 0.6}));
  EXPECT_EQ(sp.modes_unread, "");

  // A displacement that is not a number: no modes, and the file and line of the
  // fault for the check.
  std::vector<std::string> broken = log;
  broken[8] = "    2     2     1         -0.5O000";
  const x2q::Species b = details(broken);
  EXPECT_TRUE(b.modes.empty());
  EXPECT_EQ(b.modes_unread, "d.log line 9: displacement '-0.5O000' is not a number");
}

// The displacements refer to the last standard-orientation table before the
// frequencies, however many steps and lines came between.
TEST(GaussianDetails, ModesFrameIsTheLastStandardTableBeforeTheFrequencies) {
  using x2qtest::Orientation;
  const std::vector<x2qtest::FixtureAtom> first = {{6, 0, 0, 0.5}, {8, 0, 0, -0.6}};
  const std::vector<x2qtest::FixtureAtom> last = {{6, 0, 0, 0.55}, {8, 0, 0, -0.65}};
  const std::vector<x2qtest::FixtureAtom> after = {{6, 0, 0, 0.9}, {8, 0, 0, -0.9}};
  struct Case {
    const char* what;
    std::size_t filler;  // lines between the last table and the frequencies
  };
  for (const Case c : {Case{"next to the frequencies", 0}, Case{"a megabyte and more before them", 20000}}) {
    std::vector<std::string> log = x2qtest::orientation_table(Orientation::Input, after);
    x2qtest::append(log, x2qtest::orientation_table(Orientation::Standard, first));
    log.push_back(" Optimization completed.");
    x2qtest::append(log, x2qtest::orientation_table(Orientation::Standard, last));
    log.insert(log.end(), c.filler, " SCF Done:  E(RB3LYP) =  -113.309 A.U. after 1 cycles, one of the filler lines");
    x2qtest::append(log, x2qtest::frequency_block({2100.0}));
    x2qtest::append(log, x2qtest::orientation_table(Orientation::Standard, after));  // after them: not the frame
    const x2q::Species sp = details(log);
    ASSERT_EQ(sp.modes.size(), 1u) << c.what;
    ASSERT_EQ(sp.mode_atoms.size(), 2u) << c.what;
    EXPECT_EQ(sp.mode_atoms[0].z, 0.55) << c.what;
    EXPECT_EQ(sp.mode_atoms[1].z, -0.65) << c.what;
  }
}

}  // namespace
