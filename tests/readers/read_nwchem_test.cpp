// The NWChem reader: on a fixture cut from a real analytic-Hessian output, on
// cuts and edits of it, and on the real output, whose own printed results
// (geometry in angstrom, infrared table, moments, rotational constants,
// thermochemistry) are the oracles.
#include "readers/read_nwchem.hpp"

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

// NWChem's bohr: "scale by 1.889725989 to convert to a.u.".
constexpr double kNwchemBohr = 1.0 / 1.889725989;

fs::path fixture() { return x2qtest::fixture_dir() / "qm" / "dvb_nwchem_cut.out"; }
fs::path real_output() { return x2qtest::qm_dir() / "dvb_ir_nwchem70.out"; }

std::vector<double> numbers_in(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    try {
      std::size_t used = 0;
      const double x = std::stod(w, &used);
      if (used == w.size()) v.push_back(x);
    } catch (const std::exception&) {
    }
  }
  return v;
}

// The rows of NWChem's "Output coordinates in angstroms" table from line `at`.
std::vector<std::array<double, 3>> angstrom_table(const Lines& lines, long at) {
  std::vector<std::array<double, 3>> xyz;
  for (auto i = static_cast<std::size_t>(at) + 3; i < lines.size() && !lines[i].empty(); ++i) {
    const std::vector<double> v = numbers_in(lines[i]);
    xyz.push_back({v.at(2), v.at(3), v.at(4)});
  }
  return xyz;
}

// The fixture holds the geometry, the Hessian task's energy and its analysis
// with the first two groups of projected modes (the six translations and
// rotations, then vibrations 7 to 12).
TEST(NwchemReader, FixtureGivesTheAnalysisGeometryAndItsProjectedVibrations) {
  const x2q::Species sp = x2q::read_nwchem(fixture().string());
  EXPECT_EQ(sp.file, fixture().string());
  EXPECT_EQ(sp.program, "NWChem");
  EXPECT_EQ(sp.version, "7.0.2");
  EXPECT_EQ(sp.route, "");  // no echo of the input deck
  EXPECT_EQ(sp.level, "B3LYP/sto-3g");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "C10H10");
  EXPECT_EQ(sp.point_group, "C2h");
  ASSERT_EQ(sp.atoms.size(), 20u);
  EXPECT_EQ(sp.atoms[0].atnum, 6);
  EXPECT_EQ(sp.atoms[6].atnum, 1);
  // The analysis' geometry (eight digits of bohr) is the angstrom table's,
  // which has eight decimals: that table is taken.
  const Lines lines = qmcheck::read_lines(fixture());
  const auto table = angstrom_table(lines, qmcheck::line_of(lines, "Output coordinates in angstroms"));
  ASSERT_EQ(table.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(sp.atoms[i].x, table[i][0]) << "atom " << i + 1;
    EXPECT_EQ(sp.atoms[i].y, table[i][1]) << "atom " << i + 1;
    EXPECT_EQ(sp.atoms[i].z, table[i][2]) << "atom " << i + 1;
  }
  EXPECT_EQ(sp.freqs, (std::vector<double>{49.01, 81.56, 151.70, 181.04, 265.73, 300.97}));
  EXPECT_TRUE(sp.imag.empty());
  ASSERT_EQ(sp.modes.size(), 6u);
  for (const auto& m : sp.modes) EXPECT_EQ(m.disp.size(), 60u);
  EXPECT_EQ(sp.modes[3].freq, 181.04);
  EXPECT_EQ(sp.modes[3].disp[0], 0.05680);
  EXPECT_EQ(sp.eelec, -382.308240734642);
  EXPECT_EQ(sp.zpe, 0.177031);
  EXPECT_EQ(sp.ezpe, -382.308240734642 + 0.177031);  // NWChem prints no sum
  EXPECT_EQ(sp.symnum, 2);
}

// A geometry table of another geometry (an optimisation's start, say): the
// analysis' own atoms are taken, in bohr, with the table's nuclear charges.
TEST(NwchemReader, GeometryIsTheAnalysisOwnWhenTheTableDiffers) {
  Lines lines = qmcheck::read_lines(fixture());
  std::string& row = lines[static_cast<std::size_t>(qmcheck::line_of(lines, "    1 C      ") - 1)];
  row.replace(row.find("0.23680554"), 10, "0.30000000");
  x2qtest::TempCwd tmp;
  x2qtest::write_file("opt.out", qmcheck::join_lf(lines));
  const x2q::Species sp = x2q::read_nwchem("opt.out");
  ASSERT_EQ(sp.atoms.size(), 20u);
  EXPECT_DOUBLE_EQ(sp.atoms[0].x, 4.4749758e-01 * kNwchemBohr);
  EXPECT_DOUBLE_EQ(sp.atoms[19].y, 9.3199828 * kNwchemBohr);
  EXPECT_EQ(sp.atoms[19].atnum, 1);
  EXPECT_EQ(sp.stoich, "C10H10");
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

struct Variant {
  const char* what;
  Lines (*edit)(Lines);
  std::vector<double> freqs, imag;
  const char* route;
};

// Which modes are vibrations: the six of smallest magnitude are not, wherever
// they stand; an imaginary one goes to imag.
const Variant kVariants[] = {
    {"imaginary mode among the vibrations",
     [](Lines l) { return replace_in(l, "P.Frequency       49.01", " 49.01", "-49.01"); },
     {81.56, 151.70, 181.04, 265.73, 300.97},
     {49.01},
     ""},
    {"imaginary mode below the translations and rotations",
     [](Lines l) {
       l = replace_in(l, "P.Frequency       -0.00", "  -0.00", "-512.3");
       return replace_in(l, "P.Frequency       49.01", "49.01", "0.00 ");
     },
     {81.56, 151.70, 181.04, 265.73, 300.97},
     {512.3},
     ""},
    {"echoed input deck",
     [](Lines l) {
       const Lines echo{"============================== echo of input deck ==============================",
                        "title \"Divinylbenzene in STO-3G basis set\"",
                        "geometry",
                        "  C 0.0 0.0 0.0",
                        "end",
                        "task dft freq",
                        "================================================================================"};
       l.insert(l.begin() + 1, echo.begin(), echo.end());
       return l;
     },
     {49.01, 81.56, 151.70, 181.04, 265.73, 300.97},
     {},
     "task dft freq"},
};

TEST(NwchemReader, VibrationsAreTheModesThatAreNotTranslationsOrRotations) {
  const Lines lines = qmcheck::read_lines(fixture());
  x2qtest::TempCwd tmp;
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.what);
    x2qtest::write_file("case.out", qmcheck::join_lf(v.edit(lines)));
    const x2q::Species sp = x2q::read_nwchem("case.out");
    EXPECT_EQ(sp.freqs, v.freqs);
    EXPECT_EQ(sp.imag, v.imag);
    EXPECT_EQ(sp.modes.size(), v.freqs.size() + v.imag.size());
    EXPECT_EQ(sp.route, v.route);
  }
}

struct Failure {
  const char* what;
  Lines (*edit)(Lines);
  const char* reason;  // part of the reason given
  const char* at;      // the line named is the first containing this; nullptr: none named
};

const Failure kFailures[] = {
    {"cut inside the geometry", [](Lines l) { return cut_after(l, "    7 H"); }, "geometry table cut short",
     "Output coordinates"},
    {"cut before the frequency task", [](Lines l) { return cut_before(l, "Nuclear Hessian and Frequency"); },
     "no frequency analysis", nullptr},
    {"cut inside the atom information", [](Lines l) { return cut_after(l, "    H        7"); },
     "atom information cut short", "Atom information"},
    {"cut before the normal modes", [](Lines l) { return cut_before(l, "NORMAL MODE EIGENVECTORS"); },
     "frequency analysis without its normal modes", "Nuclear Hessian and Frequency"},
    {"cut inside the normal modes", [](Lines l) { return cut_after(l, "P.Frequency       49.01"); },
     "normal-mode table cut short", "P.Frequency       49.01"},
    {"cut before NWChem's closing line", [](Lines l) { return cut_before(l, "Total times  cpu"); },
     "ends before NWChem's closing timing line", nullptr},
    {"no zero-point correction",
     [](Lines l) {
       l.erase(l.begin() + qmcheck::line_of(l, "Zero-Point correction") - 1);
       return l;
     },
     "no zero-point correction", nullptr},
    {"unreadable zero-point correction",
     [](Lines l) { return replace_in(l, "Zero-Point correction", "0.177031", "********"); },
     "cannot read the zero-point correction", "Zero-Point correction"},
    {"SCF not converged",
     [](Lines l) {
       l.insert(l.begin() + qmcheck::line_of(l, "Total DFT energy"), "          Calculation failed to converge");
       return l;
     },
     "did not converge: Calculation failed to converge", "failed to converge"},
    {"no NWChem banner", [](Lines l) { return replace_in(l, "(NWChem) 7.0.2", "(NWChem)", "(NW)"); },
     "no NWChem banner", nullptr},
    // Found by the fuzz target: a multiplicity of 0 was taken as the species'.
    {"multiplicity 0", [](Lines l) { return replace_in(l, "Spin multiplicity:", "1", "0"); }, "unreadable multiplicity",
     "Spin multiplicity:"},
};

TEST(NwchemReader, CutOrFailedOutputsNameTheFileTheLineAndWhatIsMissing) {
  const Lines lines = qmcheck::read_lines(fixture());
  x2qtest::TempCwd tmp;
  for (const Failure& f : kFailures) {
    SCOPED_TRACE(f.what);
    const Lines edited = f.edit(lines);
    x2qtest::write_file("bad.out", qmcheck::join_lf(edited));
    if (const auto e = x2qtest::caught<x2q::InputError>([] { x2q::read_nwchem("bad.out"); })) {
      EXPECT_EQ(e->file(), "bad.out");
      EXPECT_NE(e->reason().find(f.reason), std::string::npos) << e->what();
      EXPECT_EQ(e->line(), f.at ? qmcheck::line_of(edited, f.at) : 0) << e->what();
    }
  }
}

// Normal-mode rows that cannot be read stop nothing: the frequencies stand, no
// modes, and why.
TEST(NwchemReader, UnreadableModeRowsLeaveNoModesAndSayWhy) {
  const Lines lines = qmcheck::read_lines(fixture());
  const Lines edited = replace_in(lines, "          17  ", "0.04180", "");
  x2qtest::TempCwd tmp;
  x2qtest::write_file("plain.out", qmcheck::join_lf(lines));
  x2qtest::write_file("modes.out", qmcheck::join_lf(edited));
  const x2q::Species want = x2q::read_nwchem("plain.out");
  const x2q::Species sp = x2q::read_nwchem("modes.out");
  EXPECT_EQ(sp.freqs, want.freqs);
  EXPECT_TRUE(sp.modes.empty());
  EXPECT_EQ(sp.modes_unread, "modes.out line " + std::to_string(qmcheck::line_of(edited, "          17  ")) +
                                 ": normal-mode row does not match its modes");
}

// An output of jobs one after another: the last analysis alone gives the modes
// and, when its rows cannot be read, why; an earlier one's rows count for nothing.
TEST(NwchemReader, RepeatedJobsTakeTheLastAnalysisModes) {
  const Lines lines = qmcheck::read_lines(fixture());
  const Lines bad = replace_in(lines, "          17  ", "0.04180", "");
  const auto jobs = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  x2qtest::TempCwd tmp;
  x2qtest::write_file("once.out", qmcheck::join_lf(lines));
  const x2q::Species once = x2q::read_nwchem("once.out");
  ASSERT_FALSE(once.modes.empty());
  struct Case {
    const char* what;
    Lines file;
    bool modes;
  };
  const Case cases[] = {
      {"the same job twice", jobs(lines, lines), true},
      {"an earlier job's row unreadable", jobs(bad, lines), true},
      {"the last job's row unreadable", jobs(lines, bad), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::write_file("jobs.out", qmcheck::join_lf(c.file));
    const x2q::Species sp = x2q::read_nwchem("jobs.out");
    EXPECT_EQ(sp.freqs, once.freqs);
    if (c.modes) {
      EXPECT_EQ(sp.modes_unread, "");
      ASSERT_EQ(sp.modes.size(), once.modes.size());
      for (std::size_t i = 0; i < sp.modes.size(); ++i) EXPECT_EQ(sp.modes[i].disp, once.modes[i].disp) << i;
    } else {
      EXPECT_TRUE(sp.modes.empty());
      const long row = qmcheck::line_of(c.file, "          17  ", static_cast<long>(lines.size()) + 1);
      EXPECT_EQ(sp.modes_unread, "jobs.out line " + std::to_string(row) + ": normal-mode row does not match its modes");
    }
  }
}

// The real output: every field against what NWChem prints elsewhere in it.
TEST(NwchemReader, RealOutputGivesWhatNwchemPrints) {
  QM_OR_SKIP();
  const x2q::Species sp = x2q::read_nwchem(real_output().string());
  const Lines lines = qmcheck::read_lines(real_output());
  EXPECT_EQ(sp.version, "7.0.2");
  EXPECT_EQ(sp.route, "");
  EXPECT_EQ(sp.level, "B3LYP/sto-3g");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "C10H10");
  EXPECT_EQ(sp.point_group, "C2h");
  EXPECT_EQ(sp.symnum, 2);

  // The geometry is the analysis' (its "Atom information", eight digits of
  // bohr), taken from the angstrom table that shows it with more digits.
  const auto info = static_cast<std::size_t>(qmcheck::line_of(lines, "Atom information"));
  ASSERT_EQ(sp.atoms.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    std::string row = lines[info + 2 + i];
    std::replace(row.begin(), row.end(), 'D', 'E');
    const std::vector<double> v = numbers_in(row);
    EXPECT_NEAR(sp.atoms[i].x, v.at(1) * kNwchemBohr, 6e-8) << "atom " << i + 1;
    EXPECT_NEAR(sp.atoms[i].y, v.at(2) * kNwchemBohr, 6e-8) << "atom " << i + 1;
    EXPECT_NEAR(sp.atoms[i].z, v.at(3) * kNwchemBohr, 6e-8) << "atom " << i + 1;
  }

  // The projected infrared table lists every mode to three decimals; 1 to 6
  // are the translations and rotations.
  const long ir = qmcheck::line_of(lines, "Projected Infra Red Intensities");
  std::vector<double> printed;
  for (auto i = static_cast<std::size_t>(ir) + 2; i < lines.size() && lines[i].find("||") != std::string::npos; ++i)
    printed.push_back(numbers_in(lines[i]).at(1));
  ASSERT_EQ(printed.size(), 60u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(std::fabs(printed[static_cast<std::size_t>(k)]), 0.0);
  ASSERT_EQ(sp.freqs.size(), 54u);
  for (std::size_t k = 0; k < 54; ++k) EXPECT_NEAR(sp.freqs[k], printed[k + 6], 0.0051) << "mode " << k + 7;
  EXPECT_TRUE(sp.imag.empty());
  ASSERT_EQ(sp.modes.size(), 54u);
  for (const auto& m : sp.modes) EXPECT_EQ(m.disp.size(), 60u);

  EXPECT_EQ(sp.eelec, -382.308240734642);  // the Hessian task's SCF
  EXPECT_EQ(sp.zpe, 0.177031);
  EXPECT_NEAR(*sp.zpe * 627.5095, 111.089, 0.0005 + 627.5095 * 5e-7);  // its kcal/mol, to the au's digits
  EXPECT_DOUBLE_EQ(sp.ezpe, *sp.eelec + *sp.zpe);
}

// pelvoran's moments against NWChem's printed moments of inertia (amu*bohr^2,
// with NWChem's bohr; its masses are ours: 12 and 1.007825) and rotational
// constants.
TEST(NwchemReader, RealOutputMomentsAreTheProgramsRotationalConstants) {
  QM_OR_SKIP();
  const x2q::Species sp = x2q::read_nwchem(real_output().string());
  x2qtest::TempCwd tmp;
  const auto moments = qmcheck::pelvoran_moments(sp);
  if (!moments) GTEST_SKIP() << "the pelvoran stand-in is not built";
  std::array<double, 3> ours = *moments;
  std::sort(ours.begin(), ours.end());

  const Lines lines = qmcheck::read_lines(real_output());
  const auto at = static_cast<std::size_t>(qmcheck::line_of(lines, "moments of inertia (a.u.)"));
  std::array<double, 3> printed{};
  for (std::size_t k = 0; k < 3; ++k) printed[k] = numbers_in(lines[at + 1 + k]).at(k);
  for (double& i : printed) i *= kNwchemBohr * kNwchemBohr;
  std::sort(printed.begin(), printed.end());
  for (std::size_t k = 0; k < 3; ++k)
    // pelvoran.dat carries six decimals of angstrom.
    EXPECT_NEAR(ours[k], printed[k], 1e-5 * printed[k]) << "moment " << k + 1;

  // B = h / (8 pi^2 c I) in cm-1 (CODATA 2018). NWChem's own conversion puts
  // its A (0.154036) 8e-6 above that of its own printed moment (0.1540347):
  // the constants agree within 1e-5 relative and their six printed decimals.
  const auto rc = static_cast<std::size_t>(qmcheck::line_of(lines, "Rotational Constants"));
  const double b =
      6.62607015e-34 / (8 * std::numbers::pi * std::numbers::pi * 299792458.0 * 100.0) / (1.66053906660e-27 * 1e-20);
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string& l = lines[rc + 1 + k];
    const double constant = numbers_in(l.substr(l.find('=') + 1)).at(0);
    const double from_moment = b / ours[k];
    EXPECT_NEAR(from_moment, constant, 1e-5 * constant + 5e-7) << l;
  }
}

#ifdef X2Q_HAVE_VIMBRE_CORE
// vimbre on the record against NWChem's thermochemistry at its temperature
// (298.15 K) and pressure (1 atm: its translational entropy is Sackur-Tetrode
// at 101325 Pa), with the symmetry number it prints (2, the record's).
// Conversion: NWChem's gas constant is 1.98632 cal/mol/K, not 8.314462618/4.184
// = 1.987204; its printed terms fix it (translational Cv 2.979 = 1.5 R needs
// R < 1.98633; translational S 40.484 and rotational S 28.131 against their
// Sackur-Tetrode and rigid-rotor values need R > 1.98630), and every term is
// R times a dimensionless sum, so its S and Cv are ours times 1.98632/1.987204.
TEST(NwchemReader, RealOutputThermalFunctionsAreThePrograms) {
  QM_OR_SKIP();
  const x2q::Species sp = x2q::read_nwchem(real_output().string());
  const Lines lines = qmcheck::read_lines(real_output());
  ASSERT_NE(qmcheck::line_of(lines, "Temperature                      =   298.15K"), 0);
  const double s = numbers_in(lines[static_cast<std::size_t>(qmcheck::line_of(lines, "Total Entropy") - 1)]).at(0);
  const double cv =
      numbers_in(lines[static_cast<std::size_t>(qmcheck::line_of(lines, "Cv (constant volume heat capacity)") - 1)])
          .at(0);

  x2qtest::TempCwd tmp;
  const auto moments = qmcheck::pelvoran_moments(sp);
  if (!moments) GTEST_SKIP() << "the pelvoran stand-in is not built";
  const auto row = qmcheck::vimbre_row(qmcheck::vimbre_dat(sp, *moments, "298.15", "ATM"));
  if (!row) GTEST_SKIP() << "the vimbre stand-in is not built";
  const double r = 8.314462618 / 4.184;
  const double to_nwchem = 1.98632 / r;
  EXPECT_DOUBLE_EQ(row->temperature, 298.15);
  EXPECT_NEAR(row->s * to_nwchem, s, 0.01);
  EXPECT_NEAR((row->cp - r) * to_nwchem, cv, 0.01);
  EXPECT_GT(std::fabs(row->s - s), 0.03) << "the gas constant should show in S";
}
#endif

}  // namespace

// The thermochemistry's inertia tensor, amu bohr^2 (diagonal in NWChem's frame
// for dvb: 2631.731379, 390.819001, 3022.550381), kept as the principal moments
// in amu A^2; the chosen geometry gives them, so the check finds no difference.
TEST(NwchemReader, RealOutputKeepsThePrintedMomentsOfInertia) {
  QM_OR_SKIP();
  const fs::path out = x2qtest::qm_dir() / "dvb_ir_nwchem70.out";
  const x2q::Species sp = x2q::read_nwchem(out.string());
  const double bohr2 = 1.0 / (1.889725989 * 1.889725989);
  ASSERT_EQ(sp.printed_moments.size(), 3u);
  EXPECT_NEAR(sp.printed_moments[0], 390.819001468288 * bohr2, 1e-9);
  EXPECT_NEAR(sp.printed_moments[1], 2631.731379210404 * bohr2, 1e-9);
  EXPECT_NEAR(sp.printed_moments[2], 3022.550380678692 * bohr2, 1e-9);
  const auto check = x2qtest::run_program({(x2qtest::bin_dir() / "x2quindarol").string(), "--check", out.string()});
  EXPECT_EQ(check.out.find("moments-differ"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("printed by the program with its thermochemistry"), std::string::npos) << check.out;
}
