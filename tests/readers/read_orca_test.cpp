// The ORCA reader: a fixture in ORCA 5's layout, cut and broken in the ways a
// real run ends early, and the real divinylbenzene output against what it
// prints and against the companion programs.
#include "readers/read_orca.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "diag/input_error.hpp"
#include "readers/qm_vimbre.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "support/text_edits.hpp"
#ifdef X2Q_HAVE_VIMBRE_CORE
#include "common/physics.hpp"
#endif

namespace {

using x2qtest::read_file;
using x2qtest::write_file;

// Lines as dvb_ir_orca5.out prints them, for water with the numbers of
// water_ir_qchem54.out, as an opt+freq job: a start geometry and energy, then
// the final geometry and energy, the frequencies, modes and thermochemistry.
std::string fixture() { return read_file(x2qtest::fixture_dir() / "orca" / "water_optfreq.out"); }

using x2qtest::cut_before;
using x2qtest::line_of;
using x2qtest::replaced;

TEST(ReadOrca, FixtureGivesEveryField) {
  const auto sp = x2q::read_orca((x2qtest::fixture_dir() / "orca" / "water_optfreq.out").string());
  EXPECT_EQ(sp.program, "ORCA");
  EXPECT_EQ(sp.version, "5.0.1");
  EXPECT_EQ(sp.route, "! rks b3lyp sto-3g opt freq ! tightscf");
  EXPECT_EQ(sp.level, "B3LYP/STO-3G");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "H2O");
  // The optimised geometry, not the start one.
  ASSERT_EQ(sp.atoms.size(), 3u);
  EXPECT_EQ(sp.atoms[0].atnum, 8);
  EXPECT_EQ(sp.atoms[1].atnum, 1);
  EXPECT_DOUBLE_EQ(sp.atoms[1].x, -0.790649);
  EXPECT_DOUBLE_EQ(sp.atoms[2].z, -0.476637);
  EXPECT_DOUBLE_EQ(*sp.eelec, -75.317846715300);
  // The six zeroed translations and rotations are not frequencies.
  EXPECT_EQ(sp.freqs, (std::vector<double>{1860.10, 3939.13, 4272.66}));
  EXPECT_TRUE(sp.imag.empty());
  ASSERT_EQ(sp.modes.size(), 3u);
  EXPECT_DOUBLE_EQ(sp.modes[2].freq, 4272.66);
  ASSERT_EQ(sp.modes[2].disp.size(), 9u);
  EXPECT_DOUBLE_EQ(sp.modes[2].disp[0], -0.071);  // O dx of the last mode
  EXPECT_DOUBLE_EQ(sp.modes[0].disp[8], 0.559);   // second H dz of the first
  EXPECT_DOUBLE_EQ(*sp.zpe, 0.02294467);
  EXPECT_DOUBLE_EQ(sp.ezpe, -75.317846715300 + 0.02294467);
  EXPECT_EQ(sp.symnum, 2);
  EXPECT_EQ(sp.point_group, "C2v");
}

TEST(ReadOrca, ImaginaryModeIsAMagnitudeInImag) {
  x2qtest::TempCwd cwd;
  write_file("ts.out",
             replaced(fixture(), "   6:      1860.10 cm**-1", "   6:     -1860.10 cm**-1 ***imaginary mode***"));
  const auto sp = x2q::read_orca("ts.out");
  EXPECT_EQ(sp.imag, std::vector<double>{1860.10});
  EXPECT_EQ(sp.freqs, (std::vector<double>{3939.13, 4272.66}));
  ASSERT_EQ(sp.modes.size(), 3u);
  EXPECT_DOUBLE_EQ(sp.modes[0].freq, -1860.10);
}

// With UseSym each frequency line ends with its irrep and a row of irreps
// stands under the column numbers of the NORMAL MODES table: read as without.
TEST(ReadOrca, SymmetryLabelsInFrequenciesAndModes) {
  x2qtest::TempCwd cwd;
  std::string t = fixture();
  t = replaced(t, "   6:      1860.10 cm**-1", "   6:      1860.10 cm**-1    1-A1");
  t = replaced(t, "   7:      3939.13 cm**-1", "   7:      3939.13 cm**-1    2-A1");
  t = replaced(t, "   8:      4272.66 cm**-1", "   8:      4272.66 cm**-1    1-B2");
  t = replaced(t, "          5          \n",
               "          5          \n               1-A1  1-A2  1-B1  1-B2  2-A1  2-B1\n");
  t = replaced(t, "          8          \n", "          8          \n\t\t3-A1  2-A1  1-B2\n");
  write_file("sym.out", t);
  const auto want = x2q::read_orca((x2qtest::fixture_dir() / "orca" / "water_optfreq.out").string());
  const auto got = x2q::read_orca("sym.out");
  EXPECT_EQ(got.freqs, want.freqs);
  ASSERT_EQ(got.modes.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(got.modes[k].disp, want.modes[k].disp);
  EXPECT_TRUE(got.modes_unread.empty()) << got.modes_unread;
}

// Modes the reader cannot take stop nothing: no modes, and why.
TEST(ReadOrca, UnreadableModesLeaveNoneAndSayWhy) {
  x2qtest::TempCwd cwd;
  const std::string t = replaced(fixture(), "      3      -0.430000   0.583000", "      3      -0.43OOOO   0.583000");
  write_file("modes.out", t);
  const auto sp = x2q::read_orca("modes.out");
  EXPECT_TRUE(sp.modes.empty());
  EXPECT_EQ(sp.freqs, (std::vector<double>{1860.10, 3939.13, 4272.66}));
  EXPECT_EQ(sp.modes_unread, "modes.out line " + std::to_string(line_of(t, "      3      -0.43OOOO")) +
                                 ": the NORMAL MODES table is incomplete");
  const auto check = x2qtest::run_program({(x2qtest::bin_dir() / "x2quindarol").string(), "--check", "modes.out"});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// An output that ends without ORCA's closing line after complete frequencies
// and thermochemistry is read with a warning naming its last line; without a
// complete thermochemistry it is refused as before (EndsBeforeNormalTermination).
TEST(ReadOrca, EndingWithoutNormalTerminationAfterCompleteSections) {
  x2qtest::TempCwd cwd;
  std::string t = cut_before(fixture(), "                             ****ORCA TERMINATED NORMALLY");
  t = replaced(t, "Rotational constants in cm-1:",
               "Final Gibbs free energy         ...    -75.31000000 Eh\nRotational constants in cm-1:");
  t += "\n  Symmetry module: the molecule is linear\t\n\n";
  write_file("cut.out", t);
  const auto sp = x2q::read_orca("cut.out");
  EXPECT_DOUBLE_EQ(sp.ezpe, -75.317846715300 + 0.02294467);
  ASSERT_EQ(sp.warnings.size(), 1u);
  EXPECT_NE(sp.warnings[0].find("'cut.out' ends without ORCA TERMINATED NORMALLY"), std::string::npos);
  EXPECT_NE(sp.warnings[0].find("its last line (" + std::to_string(line_of(t, "Symmetry module")) +
                                ") is 'Symmetry module: the molecule is linear'"),
            std::string::npos)
      << sp.warnings[0];
  const auto check =
      x2qtest::run_program({(x2qtest::bin_dir() / "x2quindarol").string(), "--check", "--json", "cut.out"});
  EXPECT_NE(check.out.find("\"reader-warning\""), std::string::npos) << check.out;
}

// A job that read its coordinates from a file and printed none is refused, and
// the message says which file holds them.
TEST(ReadOrca, CoordinatesKeptInAFileAreNamed) {
  x2qtest::TempCwd cwd;
  std::string t = fixture();
  for (int k = 0; k < 2; ++k)
    t = replaced(t,
                 "---------------------------------\nCARTESIAN COORDINATES (ANGSTROEM)\n"
                 "---------------------------------\n",
                 "---------------------------------\nCARTESIAN COORDINATES (A.U.)\n"
                 "---------------------------------\n");
  t = replaced(t, "|  3> * xyz 0 1", "|  3> * xyzfile 0 1 water.xyz");
  t = replaced(t, " Total Charge ", "         The coordinates will be read from file: water.xyz\n Total Charge ");
  write_file("file.out", t);
  const auto e = x2qtest::caught<x2q::InputError>([] { x2q::read_orca("file.out"); });
  ASSERT_TRUE(e);
  EXPECT_NE(e->reason().find("read its coordinates from the file 'water.xyz'"), std::string::npos) << e->what();
  EXPECT_EQ(e->line(), line_of(t, "The coordinates will be read from file"));
}

TEST(ReadOrca, LevelFromTheKeywordsWhereOrcaNamesNoBasis) {
  // ORCA 4 prints no "utilizes the basis" line: the keyword after the method.
  x2qtest::TempCwd cwd;
  write_file("o4.out", replaced(fixture(), "Your calculation utilizes the basis: STO-3G\n", ""));
  EXPECT_EQ(x2q::read_orca("o4.out").level, "B3LYP/sto-3g");
}

TEST(ReadOrca, NumericalHessianKeepsTheReferenceGeometry) {
  // A displaced geometry with its own coordinates and energy after the reference.
  x2qtest::TempCwd cwd;
  const std::string displaced =
      "         << Calculating on displaced geometry 1 (of 18) >>\n"
      "---------------------------------\nCARTESIAN COORDINATES (ANGSTROEM)\n"
      "---------------------------------\n  O      0.005000    0.000000    0.119159\n"
      "  H     -0.790649    0.000000   -0.476637\n  H      0.790649    0.000000   -0.476637\n\n"
      "FINAL SINGLE POINT ENERGY      -75.317800000000\n";
  write_file("num.out", replaced(fixture(), "-----------------------\nVIBRATIONAL FREQUENCIES",
                                 displaced + "-----------------------\nVIBRATIONAL FREQUENCIES"));
  const auto sp = x2q::read_orca("num.out");
  EXPECT_DOUBLE_EQ(sp.atoms[0].x, 0.0);
  EXPECT_DOUBLE_EQ(*sp.eelec, -75.317846715300);
}

// Whether two reads give the same species, field by field.
void expect_same_species(const x2q::Species& got, const x2q::Species& want) {
  EXPECT_EQ(got.version, want.version);
  EXPECT_EQ(got.route, want.route);
  EXPECT_EQ(got.level, want.level);
  EXPECT_EQ(got.charge, want.charge);
  EXPECT_EQ(got.mult, want.mult);
  ASSERT_EQ(got.atoms.size(), want.atoms.size());
  for (std::size_t k = 0; k < want.atoms.size(); ++k) {
    EXPECT_EQ(got.atoms[k].atnum, want.atoms[k].atnum);
    EXPECT_EQ(got.atoms[k].z, want.atoms[k].z);
  }
  EXPECT_EQ(got.eelec, want.eelec);
  EXPECT_EQ(got.freqs, want.freqs);
  ASSERT_EQ(got.modes.size(), want.modes.size());
  for (std::size_t k = 0; k < want.modes.size(); ++k) EXPECT_EQ(got.modes[k].disp, want.modes[k].disp);
  EXPECT_EQ(got.modes_unread, want.modes_unread);
  EXPECT_EQ(got.zpe, want.zpe);
  EXPECT_EQ(got.symnum, want.symnum);
  EXPECT_EQ(got.point_group, want.point_group);
  EXPECT_EQ(got.warnings, want.warnings);
}

// The reader passes most lines over by a few of their bytes: a heading or a
// setting is still found wherever it stands on its line, whatever comes before.
TEST(ReadOrca, HeadingsAndSettingsAreFoundAnywhereOnTheLine) {
  x2qtest::TempCwd cwd;
  const auto want = x2q::read_orca((x2qtest::fixture_dir() / "orca" / "water_optfreq.out").string());
  const std::vector<std::string> keys = {"Program Version",
                                         "utilizes the basis:",
                                         "INPUT FILE",
                                         "END OF INPUT",
                                         "Total Charge",
                                         "Multiplicity",
                                         "CARTESIAN COORDINATES (ANGSTROEM)",
                                         "FINAL SINGLE POINT ENERGY",
                                         "VIBRATIONAL FREQUENCIES",
                                         "NORMAL MODES",
                                         "THERMOCHEMISTRY AT",
                                         "Zero point energy",
                                         "Symmetry Number:",
                                         "Final Gibbs free",
                                         "ORCA TERMINATED NORMALLY"};
  // Every shift up to past the longest stride between the bytes looked at.
  for (std::size_t shift = 1; shift <= 24; ++shift) {
    std::istringstream in(fixture());
    std::string text, line;
    while (std::getline(in, line)) {
      if (std::any_of(keys.begin(), keys.end(), [&line](const std::string& k) { return line.find(k) != line.npos; }))
        line = std::string(shift, '#') + line;
      text += line + "\n";
    }
    write_file("shifted.out", text);
    SCOPED_TRACE("shifted by " + std::to_string(shift));
    expect_same_species(x2q::read_orca("shifted.out"), want);
  }
}

// The NORMAL MODES table is kept as text until the last job is known; a table
// drawn out past any real size (here by blank lines) is read as it comes, with
// the same result and the same line named when it breaks.
TEST(ReadOrca, ModesTableDrawnOutReadsAsWithout) {
  x2qtest::TempCwd cwd;
  const std::string row = "      4       0.000000";
  const std::string blanks(1500000, '\n');
  const auto want = x2q::read_orca((x2qtest::fixture_dir() / "orca" / "water_optfreq.out").string());
  const std::string t = replaced(fixture(), row, blanks + row);
  write_file("long.out", t);
  expect_same_species(x2q::read_orca("long.out"), want);

  const std::string broken = replaced(t, "      3      -0.430000   0.583000", "      3      -0.43OOOO   0.583000");
  write_file("broken.out", broken);
  const auto sp = x2q::read_orca("broken.out");
  EXPECT_TRUE(sp.modes.empty());
  EXPECT_EQ(sp.modes_unread, "broken.out line " + std::to_string(line_of(broken, "      3      -0.43OOOO")) +
                                 ": the NORMAL MODES table is incomplete");
}

// Two jobs in one output: everything comes from the last frequency calculation,
// and a part the last one lacks is not taken from the first.
TEST(ReadOrca, SecondJobIsReadAndLendsNothingFromTheFirst) {
  x2qtest::TempCwd cwd;
  const std::string first = fixture();
  std::string second =
      replaced(first, "  O     0.000000    0.000000    0.119159", "  O     0.000000    0.000000    0.119300");
  second = replaced(second, "FINAL SINGLE POINT ENERGY      -75.317846715300",
                    "FINAL SINGLE POINT ENERGY      -75.317800000000");
  for (int k = 0; k < 2; ++k)
    second = replaced(second, " Multiplicity           Mult            ....    1",
                      " Multiplicity           Mult            ....    3");
  second = replaced(second, "   6:      1860.10 cm**-1", "   6:      1850.00 cm**-1");
  second = replaced(second, "0.02294467 Eh", "0.02290000 Eh");
  second = replaced(second, "Point Group:  C2v, Symmetry Number:   2", "Point Group:  Cs, Symmetry Number:   1");
  write_file("two.out", first + second);
  const auto sp = x2q::read_orca("two.out");
  EXPECT_DOUBLE_EQ(sp.atoms[0].z, 0.119300);
  EXPECT_DOUBLE_EQ(*sp.eelec, -75.3178);
  EXPECT_EQ(sp.mult, 3);
  EXPECT_EQ(sp.freqs, (std::vector<double>{1850.00, 3939.13, 4272.66}));
  EXPECT_DOUBLE_EQ(*sp.zpe, 0.0229);
  EXPECT_EQ(sp.symnum, 1);
  EXPECT_EQ(sp.point_group, "Cs");
  EXPECT_TRUE(sp.warnings.empty());

  // The second job cut in its normal modes: no thermochemistry of its own.
  const std::string cut = first + cut_before(second, "      5       0.559000");
  write_file("cut.out", cut);
  const auto e = x2qtest::caught<x2q::InputError>([] { x2q::read_orca("cut.out"); });
  ASSERT_TRUE(e);
  EXPECT_NE(e->reason().find("no THERMOCHEMISTRY"), std::string::npos) << e->what();
  EXPECT_EQ(e->line(), line_of(first, "VIBRATIONAL FREQUENCIES") + line_of(first, "TOTAL RUN TIME"));
}

// Where the error should point in the edited text.
using LineOf = std::function<long(const std::string&)>;
LineOf no_line() {
  return [](const std::string&) { return 0L; };
}
LineOf at(std::string key, long offset = 0) {
  return [key, offset](const std::string& t) { return line_of(t, key) + offset; };
}

struct Broken {
  const char* name;
  std::function<std::string(const std::string&)> edit;
  const char* reason;  // part of the message
  LineOf line;
};

class ReadOrcaBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(ReadOrcaBroken, StopsNamingFileLineAndWhatIsMissing) {
  const Broken& b = GetParam();
  x2qtest::TempCwd cwd;
  const std::string text = b.edit(fixture());
  write_file("bad.out", text);
  if (const auto e = x2qtest::caught<x2q::InputError>([] { x2q::read_orca("bad.out"); })) {
    EXPECT_EQ(e->file(), "bad.out");
    EXPECT_NE(e->reason().find(b.reason), std::string::npos) << e->what();
    EXPECT_EQ(e->line(), b.line(text)) << e->what();
    EXPECT_NE(std::string(e->what()).find("bad.out"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOrcaBroken,
    ::testing::Values(
        Broken{"EndsBeforeFrequencies",
               [](const std::string& t) { return cut_before(t, "-----------------------\nVIBRATIONAL"); },
               "no VIBRATIONAL FREQUENCIES", no_line()},
        Broken{"EndsInFrequencyList", [](const std::string& t) { return cut_before(t, "   7:"); },
               "frequency list ends after 7 of 9", at("   6:")},
        Broken{"EndsInNormalModes", [](const std::string& t) { return cut_before(t, "      5       0.559000"); },
               "no THERMOCHEMISTRY", at("VIBRATIONAL FREQUENCIES")},
        Broken{"EndsBeforeThermochemistry", [](const std::string& t) { return cut_before(t, "THERMOCHEMISTRY AT"); },
               "no THERMOCHEMISTRY", at("VIBRATIONAL FREQUENCIES")},
        Broken{"EndsBeforeNormalTermination",
               [](const std::string& t) { return cut_before(t, "****ORCA TERMINATED NORMALLY"); },
               "no ORCA TERMINATED NORMALLY", no_line()},
        Broken{"ScfNotConverged",
               [](const std::string& t) {
                 const auto second = t.find("SCF CONVERGED", t.find("STATIONARY POINT"));
                 std::string r = t;
                 return r.replace(second, 13, "SCF NOT CONVERGED");
               },
               "SCF not converged", at("SCF NOT CONVERGED")},
        // The error names the header of the geometry whose energy is missing.
        Broken{"NoFinalEnergy",
               [](const std::string& t) { return replaced(t, "FINAL SINGLE POINT ENERGY      -75.3178467", "x"); },
               "no FINAL SINGLE POINT ENERGY", at("STATIONARY POINT", 2)},
        Broken{"NoZeroPointEnergy", [](const std::string& t) { return replaced(t, "Zero point energy", "Zero-point"); },
               "no Zero point energy", at("THERMOCHEMISTRY AT")},
        Broken{"UnknownElement",
               [](const std::string& t) {
                 return replaced(t, "  O     0.000000    0.000000    0.119159",
                                 "  Q     0.000000    0.000000    0.119159");
               },
               "unreadable atom line", at("  Q     0.000000")},
        Broken{"TranslationsNotZeroed",
               [](const std::string& t) {
                 return replaced(replaced(t, "   4:         0.00", "   4:        11.00"), "   5:         0.00",
                                 "   5:        12.00");
               },
               "4 zero entries", at("VIBRATIONAL FREQUENCIES")},
        Broken{"NoMultiplicity",
               [](const std::string& t) {
                 std::string r = t;
                 for (auto at = r.find(" Multiplicity "); at != std::string::npos; at = r.find(" Multiplicity "))
                   r.replace(at, 14, " Spin ");
                 return r;
               },
               "no Total Charge / Multiplicity", at("FINAL SINGLE POINT ENERGY      -75.3178467")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the real output -------------------------------------------------------

struct Printed {
  std::vector<std::string> lines;
  explicit Printed(const std::filesystem::path& p) {
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // The first line holding `key` after the first holding `after`.
  const std::string& line(const std::string& key, const std::string& after = "") const {
    std::size_t i = 0;
    if (!after.empty())
      while (i < lines.size() && lines[i].find(after) == std::string::npos) ++i;
    for (; i < lines.size(); ++i)
      if (lines[i].find(key) != std::string::npos) return lines[i];
    throw std::runtime_error("not printed: " + key);
  }
  // The value before "Eh" on the first line after the thermochemistry
  // heading that holds `key` and a value in Eh (ORCA's summary lines).
  double eh(const std::string& key) const {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find("THERMOCHEMISTRY AT") == std::string::npos) ++i;
    for (; i < lines.size(); ++i) {
      if (lines[i].find(key) == std::string::npos) continue;
      std::istringstream w(lines[i]);
      std::string prev, t;
      while (w >> t) {
        if (t == "Eh") return std::stod(prev);
        prev = t;
      }
    }
    throw std::runtime_error("no Eh value: " + key);
  }
  std::vector<double> numbers(const std::string& key, const std::string& after = "") const {
    const std::string& l = line(key, after);
    std::istringstream w(l.substr(l.find(key) + key.size()));
    std::vector<double> v;
    for (double x; w >> x;) v.push_back(x);
    return v;
  }
};

std::filesystem::path dvb() { return x2qtest::qm_dir() / "dvb_ir_orca5.out"; }

TEST(ReadOrcaReal, DivinylbenzeneAsPrinted) {
  QM_OR_SKIP();
  const auto sp = x2q::read_orca(dvb().string());
  const Printed out(dvb());
  EXPECT_EQ(sp.program, "ORCA");
  EXPECT_EQ(sp.version, "5.0.1");
  EXPECT_EQ(sp.route, "! rks b3lyp sto-3g usesym freq");
  EXPECT_EQ(sp.level, "B3LYP/STO-3G");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "C10H10");
  ASSERT_EQ(sp.atoms.size(), 20u);
  EXPECT_EQ(sp.atoms[0].atnum, 6);
  EXPECT_DOUBLE_EQ(sp.atoms[0].x, -1.415253);
  EXPECT_DOUBLE_EQ(sp.atoms[19].y, -0.071105);
  EXPECT_EQ(sp.atoms[19].atnum, 1);
  // 3N = 60 entries less the six zeroed ones, in file order.
  ASSERT_EQ(sp.freqs.size(), 54u);
  EXPECT_TRUE(sp.imag.empty());
  EXPECT_DOUBLE_EQ(sp.freqs.front(), 45.66);
  EXPECT_DOUBLE_EQ(sp.freqs[26], 1106.39);
  EXPECT_DOUBLE_EQ(sp.freqs.back(), 3546.00);
  EXPECT_TRUE(std::is_sorted(sp.freqs.begin(), sp.freqs.end()));
  ASSERT_EQ(sp.modes.size(), 54u);
  for (const auto& m : sp.modes) EXPECT_EQ(m.disp.size(), 60u);
  // The thermochemistry lists the vibrations it used: the reader's.
  std::vector<double> thermo_freqs;
  for (const auto& l : out.lines)
    if (l.rfind("freq. ", 0) == 0) thermo_freqs.push_back(std::stod(l.substr(6)));
  EXPECT_EQ(sp.freqs, thermo_freqs);
  EXPECT_DOUBLE_EQ(*sp.eelec, -382.055108614160);
  EXPECT_NEAR(*sp.eelec, out.eh("Electronic energy"), 5e-9);
  EXPECT_DOUBLE_EQ(*sp.zpe, 0.17701962);
  EXPECT_DOUBLE_EQ(sp.ezpe, *sp.eelec + *sp.zpe);
  EXPECT_EQ(sp.symnum, 2);
  EXPECT_EQ(sp.point_group, "C2h");
  // An independent oracle: ZPE = hc/2 sum(nu); the 54 frequencies carry two
  // decimals, so the sum is good to about 0.15 cm-1 (7e-7 hartree).
  double sum = 0;
  for (double f : sp.freqs) sum += f;
  EXPECT_NEAR(*sp.zpe, 0.5 * sum / 219474.6313632, 1e-6);
}

TEST(ReadOrcaReal, ModesAreTheCartesianDisplacementsPrinted) {
  QM_OR_SKIP();
  const auto sp = x2q::read_orca(dvb().string());
  // Mode 6 (the first vibration), coordinate 2 (z of atom 0), as printed in
  // the NORMAL MODES block of columns 6-11.
  const Printed out(dvb());
  std::size_t i = 0;
  while (out.lines[i].find("NORMAL MODES") == std::string::npos) ++i;
  while (out.lines[i].find("                  6          7") == std::string::npos) ++i;
  std::istringstream row(out.lines[i + 3]);
  int index;
  double first;
  row >> index >> first;
  EXPECT_EQ(index, 2);
  EXPECT_DOUBLE_EQ(sp.modes[0].disp[2], first);
  // ORCA normalises each printed vector.
  for (const auto& m : sp.modes) {
    double norm = 0;
    for (double d : m.disp) norm += d * d;
    EXPECT_NEAR(norm, 1.0, 1e-4) << m.freq;
  }
}

#ifdef X2Q_HAVE_VIMBRE_CORE
namespace k = suite::constants;

// vimbre's S at ORCA's temperature and pressure against ORCA's printed
// entropy, once ORCA's conventions are turned into vimbre's:
//  1. vibrations: ORCA 5 prints the quasi-RRHO entropy of Grimme (Chem. Eur. J.
//     2012, 18, 9955: each mode a mix of harmonic oscillator and free rotor,
//     weight 1/(1+(100 cm-1/nu)^4), B_av = 1e-44 kg m^2); vimbre's is
//     harmonic, so each mode's harmonic minus quasi-RRHO entropy is added;
//  2. masses: ORCA uses average atomic weights (its ASYMMETRIC UNIT table:
//     C 12.0110, H 1.0080), vimbre the most abundant isotopes: translation gains
//     3/2 R ln(M_iso/M_avg), rotation 1/2 R ln of the ratio of the moment
//     products, ORCA's from its printed rotational constants;
//  3. symmetry number: ORCA assumed the 2 it prints, which the record carries;
//  4. electronic: R ln(2S+1) in both (0 for this singlet).
// ORCA prints no heat capacity; its thermal energy H(T)-H(0) (the thermal
// vibrational, rotational and translational corrections and kT, all harmonic
// and classical) is held to vimbre's H instead.
TEST(ReadOrcaReal, VimbreEntropyAgreesWithOrcaOnceConverted) {
  QM_OR_SKIP();
  const auto sp = x2q::read_orca(dvb().string());
  const Printed out(dvb());
  const double t = out.numbers("Temperature         ...")[0];
  ASSERT_EQ(t, 298.15);
  ASSERT_EQ(out.numbers("Pressure            ...")[0], 1.00);  // atm, as the dat says

  const double r = k::gas_constant / k::calorie;                      // cal/mol/K
  const double eh_cal = k::hartree_joule * k::avogadro / k::calorie;  // cal/mol per hartree
  const double ts = out.eh("Electronic entropy") + out.eh("Vibrational entropy") + out.eh("Rotational entropy") +
                    out.eh("Translational entropy");
  ASSERT_NEAR(ts, out.eh("Final entropy term"), 2e-8);
  const double s_orca = ts * eh_cal / t;

  // 1. quasi-RRHO to harmonic.
  const double kt = k::boltzmann * t;
  auto s_harm = [&](double nu) {
    const double x = k::c2 * nu / t;
    return r * (x / std::expm1(x) - std::log1p(-std::exp(-x)));
  };
  auto s_free_rotor = [&](double nu) {
    const double pi = std::numbers::pi;
    const double mu = k::planck / (8 * pi * pi * nu * 100 * k::light_speed);
    const double b_av = 1e-44;
    const double mu_eff = mu * b_av / (mu + b_av);
    return r * (0.5 + std::log(std::sqrt(8 * pi * pi * pi * mu_eff * kt / (k::planck * k::planck))));
  };
  double dvib = 0;
  for (double nu : sp.freqs) {
    const double w = 1.0 / (1.0 + std::pow(100.0 / nu, 4));
    dvib += s_harm(nu) - (w * s_harm(nu) + (1 - w) * s_free_rotor(nu));
  }
  // 2. average weights to isotope masses.
  auto iso = [](int z) { return *suite::isotope_mass(z); };
  auto avg = [](int z) { return z == 6 ? 12.0110 : 1.0080; };
  double m_iso = 0, m_avg = 0;
  for (const auto& a : sp.atoms) m_iso += iso(a.atnum), m_avg += avg(a.atnum);
  const auto i_iso = qmtest::principal_moments(sp, iso);
  const auto b = out.numbers("Rotational constants in cm-1:", "THERMOCHEMISTRY AT");
  ASSERT_EQ(b.size(), 3u);
  const double prod_orca = (k::rotational_b / b[0]) * (k::rotational_b / b[1]) * (k::rotational_b / b[2]);
  const double dtrans = 1.5 * r * std::log(m_iso / m_avg);
  const double drot = 0.5 * r * std::log(i_iso[0] * i_iso[1] * i_iso[2] / prod_orca);
  const double s_converted = s_orca + dvib + dtrans + drot;

  qmtest::ThermoInput in;
  in.stoich = sp.stoich;
  in.symnum = *sp.symnum;
  in.mult = sp.mult;
  in.freqs = sp.freqs;
  in.temperature = t;
  qmtest::rotors(i_iso, in.k_rotor, in.rotor_2d);
  x2qtest::TempCwd cwd;
  const auto row = qmtest::run_vimbre(in);
  EXPECT_NEAR(row.s, s_converted, 0.01) << "ORCA " << s_orca << " + qRRHO->RRHO " << dvib << " + masses " << dtrans
                                        << ", " << drot;
  // The conversion matters: without the vibrational one the entropies differ.
  EXPECT_GT(std::fabs(row.s - (s_orca + dtrans + drot)), 1.0);

  const double h_orca = out.eh("Thermal vibrational correction") + out.eh("Thermal rotational correction") +
                        out.eh("Thermal translational correction") + out.eh("Thermal Enthalpy correction");
  EXPECT_NEAR(row.h, h_orca * eh_cal / 1000.0, 0.002);  // kcal/mol; dvb's rotors are classical
}
#endif

}  // namespace
