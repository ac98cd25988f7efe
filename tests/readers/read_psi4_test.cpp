// The Psi4 reader: on a fixture cut from a real finite-difference output, on
// cuts and edits of it, and on the real output, whose own printed results
// (frequency list, input geometry, rotational constants, thermochemistry) are
// the oracles.
#include "readers/read_psi4.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "diag/input_error.hpp"
#include "readers/qm_suite_check.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Psi4's bohr (CODATA 2014, through QCElemental).
constexpr double kPsi4Bohr = 0.52917721067;

fs::path fixture() { return x2qtest::fixture_dir() / "qm" / "dvb_psi4_cut.out"; }
fs::path real_output() { return x2qtest::qm_dir() / "dvb_ir_rks_psi4_17.out"; }

std::vector<double> numbers_in(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    try {
      v.push_back(std::stod(w));
    } catch (const std::exception&) {
    }
  }
  return v;
}

// The fixture holds the reference geometry (C2h, its energy the analysis' E0)
// and after it a displaced one (Cs), as a finite-difference job prints them.
TEST(Psi4Reader, FixtureGivesTheReferenceGeometryAndItsAnalysis) {
  const x2q::Species sp = x2q::read_psi4(fixture().string());
  EXPECT_EQ(sp.file, fixture().string());
  EXPECT_EQ(sp.program, "Psi4");
  EXPECT_EQ(sp.version, "1.7");
  EXPECT_EQ(sp.route, "set { basis sto-3g fd_project true } frequencies('b3lyp')");
  EXPECT_EQ(sp.level, "b3lyp/sto-3g");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "C10H10");
  EXPECT_EQ(sp.point_group, "C2h");
  ASSERT_EQ(sp.atoms.size(), 20u);
  EXPECT_EQ(sp.atoms[0].atnum, 6);
  EXPECT_EQ(sp.atoms[19].atnum, 1);
  EXPECT_DOUBLE_EQ(sp.atoms[0].x, -2.674441177480 * kPsi4Bohr);
  // Atom 17 is where the displaced geometry differs (2.761118828188 bohr there).
  EXPECT_DOUBLE_EQ(sp.atoms[16].y, 2.763609103930 * kPsi4Bohr);
  EXPECT_EQ(sp.freqs, (std::vector<double>{46.6838, 79.5765, 151.5663}));
  EXPECT_TRUE(sp.imag.empty());
  ASSERT_EQ(sp.modes.size(), 3u);
  for (const auto& m : sp.modes) EXPECT_EQ(m.disp.size(), 60u);
  EXPECT_EQ(sp.modes[0].freq, 46.6838);
  EXPECT_EQ(sp.modes[0].disp[3 * 12 + 2], -0.22);  // atom 13, z
  EXPECT_EQ(sp.modes[2].disp[3 * 18 + 2], 0.21);   // atom 19, z of mode 9
  EXPECT_EQ(sp.eelec, -382.31091156437407);
  EXPECT_EQ(sp.zpe, 0.17709102);
  EXPECT_EQ(sp.ezpe, -382.13382054);  // Psi4's own sum
  EXPECT_EQ(sp.symnum, 2);
}

TEST(Psi4Reader, ImaginaryModeGoesToImagAsItsMagnitude) {
  Lines lines = qmcheck::read_lines(fixture());
  const long freq = qmcheck::line_of(lines, "Freq [cm^-1]");
  std::string& l = lines[static_cast<std::size_t>(freq - 1)];
  l.replace(l.find("79.5765 "), 8, "79.5765i");
  x2qtest::TempCwd tmp;
  x2qtest::write_file("ts.out", qmcheck::join_lf(lines));
  const x2q::Species sp = x2q::read_psi4("ts.out");
  EXPECT_EQ(sp.freqs, (std::vector<double>{46.6838, 151.5663}));
  EXPECT_EQ(sp.imag, (std::vector<double>{79.5765}));
  ASSERT_EQ(sp.modes.size(), 3u);
  EXPECT_EQ(sp.modes[1].freq, -79.5765);
}

Lines cut_before(Lines l, const std::string& key) {
  l.resize(static_cast<std::size_t>(qmcheck::line_of(l, key) - 1));
  return l;
}
Lines cut_after(Lines l, const std::string& key) {
  l.resize(static_cast<std::size_t>(qmcheck::line_of(l, key)));
  return l;
}
Lines replace_in(Lines l, const std::string& key, const std::string& from, const std::string& to) {
  std::string& s = l[static_cast<std::size_t>(qmcheck::line_of(l, key) - 1)];
  s.replace(s.find(from), from.size(), to);
  return l;
}

struct Failure {
  const char* what;
  Lines (*edit)(Lines);
  const char* reason;  // part of the reason given
  const char* at;      // the line named is the first containing this; nullptr: none named
};

const Failure kFailures[] = {
    {"cut inside the reference geometry", [](Lines l) { return cut_after(l, "H           -1.662110878483"); },
     "geometry table cut short", "Geometry (in Bohr)"},
    {"cut before the vibrational analysis", [](Lines l) { return cut_before(l, "Harmonic Vibrational Analysis"); },
     "no harmonic vibrational analysis", nullptr},
    {"cut inside the vibration table", [](Lines l) { return cut_after(l, "     10   H"); }, "vibration table cut short",
     "  Vibration  "},
    {"cut before the thermochemistry", [](Lines l) { return cut_before(l, "Thermochemistry Components"); },
     "no thermochemistry", nullptr},
    {"cut before Psi4's closing line", [](Lines l) { return cut_before(l, "Psi4 exiting successfully"); },
     "ends before Psi4's closing line", nullptr},
    {"SCF not converged",
     [](Lines l) {
       l.insert(l.begin() + qmcheck::line_of(l, "Final Energy") - 1,
                "  Could not converge SCF iterations in 100 iterations.");
       return l;
     },
     "did not converge: Could not converge SCF iterations", "Could not converge"},
    {"run ended in an error",
     [](Lines l) {
       return replace_in(l, "Psi4 exiting", "exiting successfully. Buy a developer a beer!",
                         "encountered an error. Buy a developer more coffee!");
     },
     "Psi4 stopped with an error", "encountered an error"},
    {"no geometry has the analysis' E0",
     [](Lines l) { return replace_in(l, "Total E0,", "-382.31091156", "-382.31091256"); },
     "no printed geometry has the analysis' electronic energy", "Harmonic Vibrational Analysis"},
    {"frequency row short of a value", [](Lines l) { return replace_in(l, "Freq [cm^-1]", "151.5663", ""); },
     "frequency row does not match", "Freq [cm^-1]"},
    {"unreadable symmetry number", [](Lines l) { return replace_in(l, "symmetry no. =", "= 2)", "= two)"); },
     "cannot read the rotational symmetry number", "symmetry no. ="},
    {"no Psi4 banner", [](Lines l) { return replace_in(l, "Psi4 1.7 release", "Psi4 1.7", "Psi-four"); },
     "no Psi4 banner", nullptr},
};

TEST(Psi4Reader, CutOrFailedOutputsNameTheFileTheLineAndWhatIsMissing) {
  const Lines lines = qmcheck::read_lines(fixture());
  x2qtest::TempCwd tmp;
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.what);
    const Lines edited = f.edit(lines);
    x2qtest::write_file("bad.out", qmcheck::join_lf(edited));
    if (const auto e = x2qtest::caught<x2q::InputError>([] { x2q::read_psi4("bad.out"); })) {
      EXPECT_EQ(e->file(), "bad.out");
      EXPECT_NE(e->reason().find(f.reason), std::string::npos) << e->what();
      EXPECT_EQ(e->line(), f.at ? qmcheck::line_of(edited, f.at) : 0) << e->what();
      EXPECT_EQ(std::string(e->what()).rfind("bad.out", 0), 0u) << e->what();
    }
  }
  EXPECT_THROW(x2q::read_psi4("absent.out"), x2q::InputError);
}

// Displacements that cannot be read stop nothing: the frequencies stand, no
// modes, and why.
TEST(Psi4Reader, UnreadableDisplacementsLeaveNoModesAndSayWhy) {
  const Lines edited = replace_in(qmcheck::read_lines(fixture()), "     12   C", "0.18", "");
  x2qtest::TempCwd tmp;
  x2qtest::write_file("modes.out", qmcheck::join_lf(edited));
  const x2q::Species sp = x2q::read_psi4("modes.out");
  EXPECT_EQ(sp.freqs, (std::vector<double>{46.6838, 79.5765, 151.5663}));
  EXPECT_TRUE(sp.modes.empty());
  EXPECT_EQ(sp.modes_unread, "modes.out line " + std::to_string(qmcheck::line_of(edited, "     12   C")) +
                                 ": displacement row does not match its vibrations");
}

// The real output: every field against what Psi4 prints elsewhere in it.
TEST(Psi4Reader, RealOutputGivesWhatPsi4Prints) {
  QM_OR_SKIP();
  const x2q::Species sp = x2q::read_psi4(real_output().string());
  const Lines lines = qmcheck::read_lines(real_output());
  EXPECT_EQ(sp.version, "1.7");
  EXPECT_EQ(sp.route, "set { basis sto-3g fd_project true } frequencies('b3lyp')");
  EXPECT_EQ(sp.level, "b3lyp/sto-3g");  // the model of the gradient jobs' QCSchema
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "C10H10");
  EXPECT_EQ(sp.point_group, "C2h");
  EXPECT_EQ(sp.symnum, 2);

  // The reference geometry is the input's (Psi4 kept its frame), echoed in angstrom.
  const long echo = qmcheck::line_of(lines, "molecule dvb {");
  ASSERT_EQ(sp.atoms.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    const std::vector<double> xyz = numbers_in(lines[static_cast<std::size_t>(echo) + 1 + i].substr(6));
    ASSERT_EQ(xyz.size(), 3u);
    EXPECT_NEAR(sp.atoms[i].x, xyz[0], 2e-10) << "atom " << i + 1;
    EXPECT_NEAR(sp.atoms[i].y, xyz[1], 2e-10) << "atom " << i + 1;
    EXPECT_NEAR(sp.atoms[i].z, xyz[2], 2e-10) << "atom " << i + 1;
  }

  // Psi4's list of all modes after projection, less its six zeros (TR).
  const long all = qmcheck::line_of(lines, "post-proj  all modes:");
  std::string list;
  for (long i = all; list.find(']') == std::string::npos; ++i) list += lines[static_cast<std::size_t>(i - 1)];
  list = list.substr(list.find('[') + 1);
  for (char& c : list)
    if (c == '\'' || c == ']') c = ' ';
  std::vector<double> printed = numbers_in(list);
  ASSERT_EQ(printed.size(), 60u);
  printed.erase(printed.begin(), printed.begin() + 6);
  EXPECT_EQ(sp.freqs, printed);
  EXPECT_TRUE(sp.imag.empty());
  ASSERT_EQ(sp.modes.size(), 54u);
  for (const auto& m : sp.modes) EXPECT_EQ(m.disp.size(), 60u);

  // The energy of the first gradient job (the reference), which the analysis' E0 rounds.
  EXPECT_EQ(sp.eelec, -382.31091156437407);
  EXPECT_EQ(sp.zpe, 0.17709102);
  EXPECT_EQ(sp.ezpe, -382.13382054);
  EXPECT_NEAR(*sp.eelec + *sp.zpe, sp.ezpe, 1e-8);
}

// pelvoran's moments against the moments of the chosen geometry with our
// isotope masses (the same as Psi4's: 12 and 1.00782503223) and against the
// rotational constants Psi4 printed for the reference geometry.
TEST(Psi4Reader, RealOutputMomentsAreTheProgramsRotationalConstants) {
  QM_OR_SKIP();
  const x2q::Species sp = x2q::read_psi4(real_output().string());
  x2qtest::TempCwd tmp;
  const auto moments = qmcheck::pelvoran_moments(sp);
  if (!moments) GTEST_SKIP() << "the pelvoran stand-in is not built";

  // Psi4 prints the constants of each job's geometry; the first job is the reference.
  const Lines lines = qmcheck::read_lines(real_output());
  const std::string& mhz = lines[static_cast<std::size_t>(qmcheck::line_of(lines, "[MHz]") - 1)];
  std::string values = mhz.substr(mhz.find(':') + 1);
  for (char c : {'A', 'B', 'C', '='}) std::replace(values.begin(), values.end(), c, ' ');
  const std::vector<double> abc = numbers_in(values);
  ASSERT_EQ(abc.size(), 3u);
  // I = h / (8 pi^2 B), in amu*A^2 for B in MHz (CODATA 2018; Psi4's 2014 values differ by 2e-8).
  const double h = 6.62607015e-34, amu = 1.66053906660e-27;
  std::array<double, 3> from_psi4{};
  for (int k = 0; k < 3; ++k)
    from_psi4[static_cast<std::size_t>(k)] =
        h / (8 * std::numbers::pi * std::numbers::pi * abc[static_cast<std::size_t>(2 - k)] * 1e6) / (amu * 1e-20);
  std::array<double, 3> ours = *moments;
  std::sort(ours.begin(), ours.end());
  std::sort(from_psi4.begin(), from_psi4.end());
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // pelvoran.dat carries six decimals of angstrom; MHz to five decimals.
    EXPECT_NEAR(ours[i], from_psi4[i], 1e-5 * from_psi4[i]) << "moment " << k + 1;
  }
}

#ifdef X2Q_HAVE_VIMBRE_CORE
// vimbre on the record against Psi4's own rigid-rotor harmonic-oscillator
// thermochemistry at its temperature (298.15 K) and pressure (101325 Pa, so
// ATM). No conversion is needed: Psi4 treats the rotations classically with
// the symmetry number it prints (2, the record's), as vimbre's rotors above
// 11 amu*A^2 are; its gas constant (CODATA 2014) is ours to 4e-7.
TEST(Psi4Reader, RealOutputThermalFunctionsAreThePrograms) {
  QM_OR_SKIP();
  const x2q::Species sp = x2q::read_psi4(real_output().string());
  const Lines lines = qmcheck::read_lines(real_output());
  ASSERT_NE(qmcheck::line_of(lines, "P = 101325.00 [Pa]"), 0);
  ASSERT_NE(qmcheck::line_of(lines, "Total E, Electronic energy at  298.15 [K]"), 0);
  const double s = numbers_in(lines[static_cast<std::size_t>(qmcheck::line_of(lines, "  Total S  ") - 1)])[0];
  const double cv = numbers_in(lines[static_cast<std::size_t>(qmcheck::line_of(lines, "  Total Cv  ") - 1)])[0];

  x2qtest::TempCwd tmp;
  const auto moments = qmcheck::pelvoran_moments(sp);
  if (!moments) GTEST_SKIP() << "the pelvoran stand-in is not built";
  const auto row = qmcheck::vimbre_row(qmcheck::vimbre_dat(sp, *moments, "298.15", "ATM"));
  if (!row) GTEST_SKIP() << "the vimbre stand-in is not built";
  const double r = 8.314462618 / 4.184;  // cal/mol/K
  EXPECT_DOUBLE_EQ(row->temperature, 298.15);
  EXPECT_NEAR(row->s, s, 0.01);
  EXPECT_NEAR(row->cp - r, cv, 0.01);
}
#endif

}  // namespace

// An optimisation then frequencies: optking prints each "Structure for next
// step" as a geometry header followed by the atom rows alone (and as tab-
// indented Cartesian blocks of its own). The reference of the analysis is the
// "Final optimized geometry", whose energy is the analysis' E0.
TEST(Psi4Reader, OptimisationThenFrequenciesTakesTheFinalOptimizedGeometry) {
  QM_OR_SKIP();
  const fs::path out = x2qtest::qm_dir() / "water_opt_freq_psi4_132.out";
  const x2q::Species sp = x2q::read_psi4(out.string());
  const Lines lines = qmcheck::read_lines(out);
  const long final_at = qmcheck::line_of(lines, "Final optimized geometry and variables:");
  ASSERT_GT(final_at, 0);
  ASSERT_EQ(sp.atoms.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The header, a blank line, then the rows.
    const std::vector<double> xyz = numbers_in(lines[static_cast<std::size_t>(final_at) + 5 + i].substr(6));
    ASSERT_EQ(xyz.size(), 3u);
    EXPECT_DOUBLE_EQ(sp.atoms[i].x, xyz[0]);
    EXPECT_DOUBLE_EQ(sp.atoms[i].y, xyz[1]);
    EXPECT_DOUBLE_EQ(sp.atoms[i].z, xyz[2]);
  }
  EXPECT_EQ(sp.stoich, "H2O");
  EXPECT_EQ(sp.freqs.size(), 3u);
  EXPECT_NEAR(*sp.eelec, -76.02358056, 6e-9);  // "Total E0, Electronic energy at well bottom"
  EXPECT_EQ(sp.ezpe, -76.00039669);            // "Total ZPE, Electronic energy at 0 [K]"
}

// The same layouts in the fixture's geometries: rows straight after the
// header, indented with tabs.
TEST(Psi4Reader, GeometryRowsWithoutColumnHeaderOrWithTabs) {
  const x2q::Species want = x2q::read_psi4(fixture().string());
  Lines lines = qmcheck::read_lines(fixture());
  Lines edited;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.find("Center              X") != std::string::npos) continue;                      // no column header
    if (i > 0 && lines[i - 1].find("Center              X") != std::string::npos) continue;  // nor its rule
    if (l.rfind("         C  ", 0) == 0 || l.rfind("         H  ", 0) == 0)
      edited.push_back("\t" + l.substr(9));
    else
      edited.push_back(l);
  }
  x2qtest::TempCwd cwd;
  x2qtest::write_file("edited.out", qmcheck::join_lf(edited));
  const x2q::Species got = x2q::read_psi4("edited.out");
  ASSERT_EQ(got.atoms.size(), want.atoms.size());
  for (std::size_t i = 0; i < got.atoms.size(); ++i) EXPECT_EQ(got.atoms[i].y, want.atoms[i].y);
  EXPECT_EQ(got.eelec, want.eelec);
}

// Jobs one after another: the last analysis counts, with the reference among
// the geometries printed since the analysis before it (those before that are
// no longer kept). The last job's reference is moved, so that a geometry of
// an earlier job taken by mistake shows.
TEST(Psi4Reader, RepeatedJobsTakeTheLastAnalysisAndItsOwnGeometry) {
  const x2q::Species one = x2q::read_psi4(fixture().string());
  const Lines lines = qmcheck::read_lines(fixture());
  const Lines last = replace_in(lines, "C           -2.674441177480", "-2.674441177480", "-2.674441177481");
  x2qtest::TempCwd cwd;
  for (const int jobs : {2, 3, 5}) {
    Lines all;
    for (int j = 1; j < jobs; ++j) all.insert(all.end(), lines.begin(), lines.end());
    all.insert(all.end(), last.begin(), last.end());
    x2qtest::write_file("jobs.out", qmcheck::join_lf(all));
    const x2q::Species sp = x2q::read_psi4("jobs.out");
    SCOPED_TRACE(jobs);
    ASSERT_EQ(sp.atoms.size(), one.atoms.size());
    EXPECT_EQ(sp.atoms[0].x, -2.674441177481 * kPsi4Bohr);
    EXPECT_EQ(sp.atoms[16].y, one.atoms[16].y);
    EXPECT_EQ(sp.eelec, one.eelec);
    EXPECT_EQ(sp.freqs, one.freqs);
    EXPECT_EQ(sp.modes.size(), one.modes.size());
  }
}
