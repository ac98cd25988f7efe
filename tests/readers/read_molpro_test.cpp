// The Molpro reader on the real outputs: divinylbenzene (2012, B3LYP, no
// thermochemistry) and formaldehyde (2015, CCSD(T), with it), held to what
// Molpro printed; the same outputs cut and edited as runs end early or differ;
// and single points, which are no frequency calculations.
//
// Molpro's conventions, as these files show them: coordinates in bohr (its
// bohr is CODATA 2010's); average atomic masses ("Atomic Masses": C 12.011,
// H 1.00794, O 15.9994) for its moments and thermochemistry, where the suite
// takes the most abundant isotopes; a symmetry factor from the point group it
// ran in (C1 for this formaldehyde, given off its axes), so 1 where the
// molecule has 2; no symmetry factor and no thermochemistry without "thermo".
#include "readers/read_molpro.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "diag/input_error.hpp"
#include "readers/broken_output.hpp"
#include "readers/qm_vimbre.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "support/text_edits.hpp"

namespace {

using x2qtest::cut_before;
using x2qtest::line_of;
using x2qtest::read_file;
using x2qtest::replaced;
using x2qtest::write_file;

constexpr double kBohr = 0.52917721092;
constexpr double kCm1PerHartree = 219474.6313632;

std::string qm(const char* name) { return (x2qtest::qm_dir() / name).string(); }

// The numbers after `key` on the first line holding it.
std::vector<double> printed(const std::string& text, const std::string& key) {
  const auto at = text.find(key);
  if (at == std::string::npos) throw std::runtime_error("not printed: " + key);
  std::istringstream in(text.substr(at + key.size(), text.find('\n', at) - at - key.size()));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

TEST(ReadMolproReal, DivinylbenzeneAsPrinted) {
  QM_OR_SKIP();
  const auto sp = x2q::read_molpro(qm("dvb_ir_molpro2012.out"));
  EXPECT_EQ(sp.program, "Molpro");
  EXPECT_EQ(sp.version, "2012.1");
  EXPECT_EQ(sp.level, "B3LYP/STO-3G");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "C10H10");
  // The normal-mode analysis' own atom order (not the integral program's):
  // its second atom is the C at (0.924, 2.484) bohr.
  ASSERT_EQ(sp.atoms.size(), 20u);
  EXPECT_DOUBLE_EQ(sp.atoms[0].x, 2.676555206 * kBohr);
  EXPECT_DOUBLE_EQ(sp.atoms[1].y, 2.483895642 * kBohr);
  EXPECT_EQ(sp.atoms[8].atnum, 1);
  ASSERT_EQ(sp.freqs.size(), 54u);
  EXPECT_TRUE(sp.imag.empty());
  EXPECT_DOUBLE_EQ(sp.freqs.front(), 50.29);
  EXPECT_DOUBLE_EQ(sp.freqs.back(), 3547.49);
  ASSERT_EQ(sp.modes.size(), 54u);
  EXPECT_TRUE(sp.modes_unread.empty());
  for (std::size_t k = 0; k < 54; ++k) EXPECT_DOUBLE_EQ(sp.modes[k].freq, sp.freqs[k]);
  EXPECT_DOUBLE_EQ(sp.modes[0].disp[0], 0.0);      // CX1 of mode 1
  EXPECT_DOUBLE_EQ(sp.modes[4].disp[0], 0.02653);  // CX1 of mode 5
  // The energy of the KS reference, and the zero-point energy Molpro printed:
  // ZPE = hc/2 sum(nu), the 54 frequencies to two decimals.
  EXPECT_DOUBLE_EQ(*sp.eelec, -382.050711195855);
  EXPECT_DOUBLE_EQ(*sp.zpe, 0.17746077);
  double sum = 0;
  for (double f : sp.freqs) sum += f;
  EXPECT_NEAR(*sp.zpe, 0.5 * sum / kCm1PerHartree, 1e-6);
  EXPECT_DOUBLE_EQ(sp.ezpe, *sp.eelec + *sp.zpe);
  // No thermochemistry: no symmetry factor; the integral program's point group.
  EXPECT_FALSE(sp.symnum);
  EXPECT_EQ(sp.point_group, "C2h");
}

TEST(ReadMolproReal, FormaldehydeAgainstItsThermochemistry) {
  QM_OR_SKIP();
  const std::string text = read_file(qm("ch2o_freq_molpro2015.out"));
  const auto sp = x2q::read_molpro(qm("ch2o_freq_molpro2015.out"));
  EXPECT_EQ(sp.version, "2015.1");
  EXPECT_EQ(sp.level, "CCSD(T)/AUG-CC-PVTZ");
  EXPECT_EQ(sp.stoich, "CH2O");
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.charge, 0);
  // The frequency geometry in bohr is the input's in angstrom.
  EXPECT_NEAR(sp.atoms[0].x, 1.07073736, 1e-8);
  EXPECT_NEAR(sp.atoms[3].z, 0.97037035, 1e-8);
  EXPECT_EQ(sp.freqs, (std::vector<double>{1181.01, 1261.34, 1529.25, 1764.47, 2932.15, 3000.10}));
  // The CCSD(T) energy (not the HF one before it), which the thermochemistry
  // prints to six decimals as its energy at 0 K; E+ZPE is Molpro's own.
  EXPECT_DOUBLE_EQ(*sp.eelec, -114.342933637631);
  EXPECT_NEAR(*sp.eelec, printed(text, "Electronic Energy at 0 [K]:")[0], 5e-7);
  EXPECT_DOUBLE_EQ(sp.ezpe, -114.316351);
  // The ZPE against its kJ/mol print and against hc/2 sum(nu).
  EXPECT_NEAR(*sp.zpe * 2625.4996394799, printed(text, "Zero-Point vibrational Energy")[0], 0.003);
  double sum = 0;
  for (double f : sp.freqs) sum += f;
  EXPECT_NEAR(*sp.zpe, 0.5 * sum / kCm1PerHartree, 1.5e-6);
  // Molpro's moments (amu bohr^2) with its printed average masses.
  const std::vector<double> mass = printed(text, "   1-  4");
  ASSERT_EQ(mass.size(), 4u);
  const auto moments = qmtest::principal_moments(sp, [&](int z) {
    return z == 8 ? mass[0] : z == 6 ? mass[1] : mass[2];
  });
  const std::vector<double> want = printed(text, "Moments of Inertia");  // descending
  ASSERT_EQ(want.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(moments[k] / (kBohr * kBohr), want[2 - k], 2e-5 * want[2 - k]) << k;
  // The symmetry factor Molpro used: its C1, not the molecule's C2v.
  EXPECT_EQ(sp.symnum, 1);
  EXPECT_EQ(sp.point_group, "C1");
}

TEST(ReadMolproReal, SinglePointsAreNoFrequencyCalculations) {
  QM_OR_SKIP();
  for (const char* f :
       {"ch4_sp_molpro.out", "ch3_sp_molpro.out", "nh2_sp_molpro.out", "nh3_sp_molpro.out", "ts1_sp_molpro.out"}) {
    SCOPED_TRACE(f);
    if (const auto e = x2qtest::caught<x2q::InputError>([f] { x2q::read_molpro(qm(f)); })) {
      EXPECT_NE(e->reason().find("not a frequency calculation"), std::string::npos) << e->what();
    }
  }
}

// Edits of the formaldehyde output: where it ends early, and what other
// Molpro runs print in place of its lines.
std::string ch2o() { return read_file(qm("ch2o_freq_molpro2015.out")); }

using x2qtest::BrokenOutput;
class ReadMolproBroken : public ::testing::TestWithParam<BrokenOutput> {};

TEST_P(ReadMolproBroken, StopsNamingFileLineAndWhatIsMissing) {
  QM_OR_SKIP();
  x2qtest::expect_refused(GetParam(), ch2o(), [](const std::string& f) { return x2q::read_molpro(f); });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadMolproBroken,
    ::testing::Values(BrokenOutput{"EndsInTheHessian",
                                   [](const std::string& t) { return cut_before(t, "   75 tasks completed"); },
                                   "cut short", ""},
                      BrokenOutput{"EndsInTheVibrationList",
                                   [](const std::string& t) { return cut_before(t, "        4             1764.47"); },
                                   "3 vibrations for 4 atoms", "     Vibration        Wavenumber"},
                      BrokenOutput{"EndsBeforeTheThermochemistry",
                                   [](const std::string& t) { return cut_before(t, " Temperature   298.150"); },
                                   "no zero-point energy", "     Vibration        Wavenumber"},
                      BrokenOutput{"EndsBeforeTheClosingLine",
                                   [](const std::string& t) { return cut_before(t, " Molpro calculation terminated"); },
                                   "cut short", ""},
                      BrokenOutput{"UnknownElement",
                                   [](const std::string& t) {
                                     return replaced(t, "   2   C     6.00    4.312939735",
                                                     "   2   Q     6.00    4.312939735");
                                   },
                                   "unreadable atom line", "   2   Q     6.00"},
                      BrokenOutput{"NoElectronCount",
                                   [](const std::string& t) {
                                     return replaced(t, " NUMBER OF ELECTRONS:       8+    8-", " ELECTRONS");
                                   },
                                   "no number of electrons", " PROGRAM * FREQUENCIES"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadMolpro, OpenShellsByEitherElectronCount) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  const std::string old_form = " NUMBER OF ELECTRONS:       8+    8-";
  write_file("a.out", replaced(ch2o(), old_form, " NUMBER OF ELECTRONS:       9+    7-"));
  write_file("b.out", replaced(ch2o(), old_form, " NELEC=   15   SYM=1   MS2= 1   THRE=1.0D-08"));
  const auto a = x2q::read_molpro("a.out");
  EXPECT_EQ(a.mult, 3);
  EXPECT_EQ(a.charge, 0);
  const auto b = x2q::read_molpro("b.out");
  EXPECT_EQ(b.mult, 2);
  EXPECT_EQ(b.charge, 1);
}

TEST(ReadMolpro, ImaginaryVibrationListAndMode) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  // Mode 1 as Molpro lists an imaginary one: its own list, a negative
  // wavenumber in the normal modes.
  std::string t = replaced(
      ch2o(), "     Vibration        Wavenumber\n        Nr             [1/cm] \n        1             1181.01\n",
      "   Imaginary Vibration  Wavenumber\n        Nr             [1/cm] \n        1             1181.01\n\n"
      "     Vibration        Wavenumber\n        Nr             [1/cm] \n");
  const char* rows[] = {"1261.34", "1529.25", "1764.47", "2932.15", "3000.10"};
  for (int k = 0; k < 5; ++k)
    t = replaced(t, "        " + std::to_string(k + 2) + "             " + rows[k],
                 "        " + std::to_string(k + 1) + "             " + rows[k]);
  t = replaced(t, " Wavenumbers [cm-1]         1181.01", " Wavenumbers [cm-1]        -1181.01");
  write_file("ts.out", t);
  const auto sp = x2q::read_molpro("ts.out");
  EXPECT_EQ(sp.imag, std::vector<double>{1181.01});
  EXPECT_EQ(sp.freqs, (std::vector<double>{1261.34, 1529.25, 1764.47, 2932.15, 3000.10}));
  ASSERT_EQ(sp.modes.size(), 6u);
  EXPECT_DOUBLE_EQ(sp.modes[0].freq, -1181.01);
}

TEST(ReadMolpro, ImaginaryModesInABlockOfTheirOwn) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  // Mode 6 listed and printed as imaginary, in a block after the vibrations'.
  std::string t = replaced(ch2o(), "        6             3000.10\n",
                           "\n   Imaginary Vibration  Wavenumber\n        Nr             [1/cm] \n"
                           "        1             3000.10\n");
  t = replaced(t, "                              6 A  \n",
               " Normal Modes of imaginary frequencies\n\n                              1 A  \n");
  write_file("ts.out", t);
  const auto sp = x2q::read_molpro("ts.out");
  EXPECT_EQ(sp.imag, std::vector<double>{3000.10});
  EXPECT_EQ(sp.freqs.size(), 5u);
  ASSERT_EQ(sp.modes.size(), 6u) << sp.modes_unread;
  EXPECT_DOUBLE_EQ(sp.modes[0].freq, -3000.10);
  EXPECT_DOUBLE_EQ(sp.modes[0].disp[11], 0.56540);  // HZ4 of the imaginary mode
  EXPECT_DOUBLE_EQ(sp.modes[1].freq, 1181.01);
}

// Two frequency calculations in one output: the last is read, and nothing of
// the first (its energy, electrons, basis, geometries) stands in for its own,
// whether it prints the normal-mode analysis' coordinates or only those of
// its integral program.
TEST(ReadMolpro, TheLastOfTwoCalculations) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  std::string first = replaced(ch2o(), "!CCSD(T) total energy               -114.342933637631",
                               "!CCSD(T) total energy               -115.000000000000");
  first = replaced(first, "SETTING BASIS          =    AUG-CC-PVTZ", "SETTING BASIS          =    CC-PVDZ");
  first = replaced(first, " NUMBER OF ELECTRONS:       8+    8-", " NUMBER OF ELECTRONS:       9+    7-");
  first = replaced(first, "  1  O       8.00    2.023400362", "  1  O       8.00    2.523400362");
  first = replaced(first, "   1   O     8.00    2.023400362", "   1   O     8.00    2.523400362");
  const std::string own = " Atomic Coordinates\n";
  const std::string last = ch2o();
  const std::string without_own = last.substr(0, last.find(own)) + last.substr(last.find(" Frequencies dumped"));
  for (const std::string& second : {last, without_own}) {
    SCOPED_TRACE(second.size());
    write_file("two.out", first + second);
    const auto sp = x2q::read_molpro("two.out");
    EXPECT_EQ(sp.level, "CCSD(T)/AUG-CC-PVTZ");
    EXPECT_EQ(sp.mult, 1);
    EXPECT_DOUBLE_EQ(*sp.eelec, -114.342933637631);
    ASSERT_EQ(sp.atoms.size(), 4u);
    EXPECT_DOUBLE_EQ(sp.atoms[0].x, 2.023400362 * kBohr);
    EXPECT_EQ(sp.freqs.size(), 6u);
    EXPECT_EQ(sp.modes.size(), 6u) << sp.modes_unread;
  }
}

TEST(ReadMolpro, UnreadableModesLeaveTheSpeciesRead) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  write_file("m.out", replaced(ch2o(), "           HZ3             -0.05898    -0.21334",
                               "           HZ3             -0.05898    -0.2x334"));
  const auto sp = x2q::read_molpro("m.out");
  EXPECT_TRUE(sp.modes.empty());
  EXPECT_NE(sp.modes_unread.find("m.out"), std::string::npos) << sp.modes_unread;
  EXPECT_EQ(sp.freqs.size(), 6u);
}

}  // namespace

// The tables of every job are read only for the calculation the species
// takes: a fault in those of a calculation a later one replaces is never
// raised, one in the last calculation's is, at its line of the whole file.
TEST(ReadMolpro, FaultsCountOnlyInTheLastCalculation) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  const std::string good = ch2o();
  const long lines = std::count(good.begin(), good.end(), '\n');
  const std::string atom = "   2   C     6.00    4.312939735", bad_atom = "   2   Q     6.00    4.312939735";
  const std::string mode = "           HZ3             -0.05898    -0.21334";
  const std::string bad_mode = "           HZ3             -0.05898    -0.2x334";
  const std::string row = "        4             1764.47", bad_row = "        4             17x4.47";
  const std::string broken = replaced(replaced(replaced(good, atom, bad_atom), mode, bad_mode), row, bad_row);

  write_file("first.out", broken + good);
  const auto sp = x2q::read_molpro("first.out");
  EXPECT_EQ(sp.atoms.size(), 4u);
  EXPECT_EQ(sp.freqs.size(), 6u);
  EXPECT_EQ(sp.modes.size(), 6u) << sp.modes_unread;

  // In the last calculation: a stop at the atom row, a stop at the list
  // cut short by its row (at the list's heading), modes unread at their row.
  const struct {
    std::string from, to, at;
  } last_faults[] = {
      {atom, bad_atom, atom}, {row, bad_row, "     Vibration        Wavenumber"}, {mode, bad_mode, mode}};
  for (const auto& f : last_faults) {
    SCOPED_TRACE(f.to);
    write_file("last.out", good + replaced(good, f.from, f.to));
    const long at = lines + line_of(good, f.at);
    if (f.from == mode) {
      const auto last = x2q::read_molpro("last.out");
      EXPECT_TRUE(last.modes.empty());
      EXPECT_NE(last.modes_unread.find("line " + std::to_string(at) + ":"), std::string::npos) << last.modes_unread;
    } else {
      const auto e = x2qtest::caught<x2q::InputError>([] { x2q::read_molpro("last.out"); });
      ASSERT_TRUE(e);
      EXPECT_EQ(e->line(), at) << e->what();
    }
  }
}

// A real output repeated job after job, as a long multi-job run prints it,
// gives what the output alone gives.
TEST(ReadMolproReal, RepeatedJobsReadAsOne) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  const std::string text = read_file(qm("dvb_ir_molpro2012.out"));
  write_file("three.out", text + text + text);
  const auto one = x2q::read_molpro(qm("dvb_ir_molpro2012.out"));
  const auto three = x2q::read_molpro("three.out");
  EXPECT_EQ(three.version, one.version);
  EXPECT_EQ(three.level, one.level);
  EXPECT_EQ(three.mult, one.mult);
  ASSERT_EQ(three.atoms.size(), one.atoms.size());
  for (std::size_t k = 0; k < one.atoms.size(); ++k) EXPECT_EQ(three.atoms[k].x, one.atoms[k].x) << k;
  EXPECT_EQ(three.freqs, one.freqs);
  ASSERT_EQ(three.modes.size(), one.modes.size());
  for (std::size_t k = 0; k < one.modes.size(); ++k) EXPECT_EQ(three.modes[k].disp, one.modes[k].disp) << k;
  EXPECT_EQ(three.eelec, one.eelec);
  EXPECT_EQ(three.zpe, one.zpe);
  EXPECT_EQ(three.point_group, one.point_group);
}
