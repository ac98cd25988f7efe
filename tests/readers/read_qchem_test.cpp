// The Q-Chem reader: a fixture cut from water_ir_qchem54.out, variants for a
// finite-difference Hessian, a job that reads an earlier job's molecule, an
// imaginary mode and the ways a run ends early; then the real outputs
// against what they print and against vimbre.
#include "readers/read_qchem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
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

// fixture() reads the file again on each call, so every test edits its own copy of the text and no
// edit reaches another test.
const std::filesystem::path kFixture = x2qtest::fixture_dir() / "qchem" / "water_freq.out";
std::string fixture() { return read_file(kFixture); }

using x2qtest::cut_before;
using x2qtest::line_of;
using x2qtest::replaced;

// Writes to the fixed name q.out in the current directory, so a caller creates its TempCwd before
// calling this, as the three tests below do.
x2q::Species read_text(const std::string& text) {
  write_file("q.out", text);
  return x2q::read_qchem("q.out");
}

TEST(ReadQchem, FixtureGivesEveryField) {
  const auto sp = x2q::read_qchem(kFixture.string());
  EXPECT_EQ(sp.program, "Q-Chem");
  EXPECT_EQ(sp.version, "5.4.1");
  EXPECT_EQ(sp.route, "jobtype = freq; method = b3lyp; basis = sto-3g; gui = 2");
  EXPECT_EQ(sp.level, "B3LYP/STO-3G");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "H2O");
  ASSERT_EQ(sp.atoms.size(), 3u);
  EXPECT_EQ(sp.atoms[0].atnum, 8);
  EXPECT_DOUBLE_EQ(sp.atoms[0].z, 0.1191593746);
  EXPECT_DOUBLE_EQ(sp.atoms[2].x, 0.7906491549);
  EXPECT_EQ(sp.freqs, (std::vector<double>{1860.10, 3939.13, 4272.66}));
  EXPECT_TRUE(sp.imag.empty());
  ASSERT_EQ(sp.modes.size(), 3u);
  // disp is flat, three numbers per atom in atom order, so a component sits at 3 * atom + axis
  // with both counted from 0: the first H's x at 3 * 1 + 0 = 3, the second H's z at 3 * 2 + 2 = 8.
  // The size is asserted first because the next lines index into it.
  ASSERT_EQ(sp.modes[1].disp.size(), 9u);
  EXPECT_DOUBLE_EQ(sp.modes[1].disp[3], 0.583);   // first H dx of mode 2
  EXPECT_DOUBLE_EQ(sp.modes[2].disp[8], -0.424);  // second H dz of mode 3
  EXPECT_DOUBLE_EQ(*sp.eelec, -75.3178467153);
  // 14.398 kcal/mol at CODATA 2018's 627.5094740631 kcal/mol per hartree.
  EXPECT_NEAR(*sp.zpe, 14.398 / 627.5094740631, 1e-12);
  // The sum is taken in hartree, after the ZPE's conversion from kcal/mol: -75.3178467 + 0.0229447
  // = -75.2949020.
  EXPECT_DOUBLE_EQ(sp.ezpe, *sp.eelec + *sp.zpe);
  EXPECT_EQ(sp.symnum, 2);
  EXPECT_EQ(sp.point_group, "C2v");
}

// Some 5.x jobs print the SCF energy only as " SCF   energy in the final basis
// set = ...": either line gives it, however its words are spaced.
TEST(ReadQchem, EnergyFromEitherFinalBasisLine) {
  const std::string text = read_file(kFixture);
  const std::string total = " Total energy in the final basis set =      -75.3178467153\n";
  ASSERT_NE(text.find(total), std::string::npos);
  const std::string without_total = replaced(text, total, "");
  for (const std::string& scf :
       {std::string(" SCF   energy in the final basis set ="), std::string("\tSCF energy  in the final basis set =")}) {
    SCOPED_TRACE(scf);
    x2qtest::TempCwd cwd;
    write_file("scf.out", replaced(without_total, " SCF   energy in the final basis set =", scf));
    EXPECT_DOUBLE_EQ(*x2q::read_qchem("scf.out").eelec, -75.3178467153);
  }
}

TEST(ReadQchem, FiniteDifferenceKeepsTheReferenceGeometryAndEnergy) {
  // A displaced geometry and its SCF printed after the reference, as a
  // finite-difference Hessian does.
  const std::string displaced =
      " ----------------------------------------------------------------\n"
      "             Standard Nuclear Orientation (Angstroms)\n"
      "    I     Atom           X                Y                Z\n"
      " ----------------------------------------------------------------\n"
      "    1      O      -0.0000000000     0.0000000000     0.1291593746\n"
      "    2      H      -0.7906491549    -0.0000000000    -0.4766374983\n"
      "    3      H       0.7906491549    -0.0000000000    -0.4766374983\n"
      " ----------------------------------------------------------------\n"
      " Total energy in the final basis set =      -75.3170000000\n";
  x2qtest::TempCwd cwd;
  const auto sp =
      read_text(replaced(fixture(),
                         " **********************************************************************\n"
                         " **                                                                  **\n"
                         " **                       VIBRATIONAL",
                         displaced + " **********************************************************************\n"
                                     " **                                                                  **\n"
                                     " **                       VIBRATIONAL"));
  EXPECT_DOUBLE_EQ(sp.atoms[0].z, 0.1191593746);
  EXPECT_DOUBLE_EQ(*sp.eelec, -75.3178467153);
}

TEST(ReadQchem, SecondJobReadsTheFirstJobsMolecule) {
  // Job 1 an optimisation of a triplet at another geometry; job 2 the
  // frequencies, with "$molecule read": charge and multiplicity from job 1,
  // geometry, energy and route from job 2.
  const std::string text = fixture();
  // The job starts at the dashed line directly above "User input:". What precedes it is the
  // program header, which goes into the assembled text once, ahead of both jobs.
  const auto job = text.find("--------------------------------------------------------------\nUser input:");
  const auto vib = text.find(" **********************************************************************");
  // Job 1 stops at the first row of asterisks, so it has an input, a geometry and an energy but no
  // frequencies of its own.
  std::string job1 = text.substr(job, vib - job);
  job1 = replaced(job1, "jobtype = freq", "jobtype = opt");
  // Multiplicity, geometry and energy each get a value in job 1 that job 2 does not have, so every
  // check at the end shows which job a field was read from.
  job1 = replaced(job1, "$molecule\n 0 1", "$molecule\n 0 3");
  job1 = replaced(job1, "0.1191593746", "0.2000000000");
  job1 = replaced(job1, "Total energy in the final basis set =      -75.3178467153",
                  "Total energy in the final basis set =      -75.1000000000");
  std::string job2 = text.substr(job);
  // With the inline molecule gone, job 2 states no charge or multiplicity, and the 3 expected
  // below can only come from job 1.
  job2 = replaced(job2, "$molecule\n 0 1\n O\n H 1 R1\n H 1 R1 2 A1\n\n R1=0.99\n A1=106.0\n$end",
                  "$molecule\n read\n$end");
  x2qtest::TempCwd cwd;
  const auto sp = read_text(text.substr(0, job) + job1 + job2);
  EXPECT_EQ(sp.mult, 3);
  EXPECT_EQ(sp.route, "jobtype = freq; method = b3lyp; basis = sto-3g; gui = 2");
  EXPECT_DOUBLE_EQ(sp.atoms[0].z, 0.1191593746);
  EXPECT_DOUBLE_EQ(*sp.eelec, -75.3178467153);
}

TEST(ReadQchem, ImaginaryFrequencies) {
  // Printed negative; some builds print a trailing i.
  for (const char* form : {"-1860.10", "1860.10i"}) {
    SCOPED_TRACE(form);
    // One space fewer in front makes room for the sign or the i: five spaces and eight characters
    // fill the same 13 columns as six spaces and "1860.10", so the rest of the row does not shift.
    std::string t = replaced(fixture(), " Frequency:      1860.10", std::string(" Frequency:     ") + form);
    // The printed count has to follow the edit, because the reader rejects a file whose count
    // disagrees with its frequencies (see ImaginaryCountDiffers below).
    t = replaced(t, "This Molecule has  0 Imaginary", "This Molecule has  1 Imaginary");
    x2qtest::TempCwd cwd;
    const auto sp = read_text(t);
    EXPECT_EQ(sp.imag, std::vector<double>{1860.10});
    EXPECT_EQ(sp.freqs, (std::vector<double>{3939.13, 4272.66}));
    // imag holds the magnitude, while the mode keeps its place in modes and carries a negative
    // freq, whichever form was printed.
    EXPECT_DOUBLE_EQ(sp.modes.at(0).freq, -1860.10);
  }
}

using LineOf = std::function<long(const std::string&)>;
LineOf no_line() {
  return [](const std::string&) { return 0L; };
}
// Returns a function instead of a number because an edit can add or remove lines, so the expected
// line is looked up in the edited text. The offset reaches a line that is awkward to search for:
// at("$molecule", 1) is the charge line just below the keyword. The key is captured by copy, as
// the function outlives this call.
LineOf at(std::string key, long offset = 0) {
  return [key, offset](const std::string& t) { return line_of(t, key) + offset; };
}

// One way to spoil the fixture: edit returns the spoiled text, reason is a part of the message
// expected, and line finds the expected line number in the spoiled text. name becomes part of the
// GoogleTest test name, so it must be unique and made of letters and digits.
struct Broken {
  const char* name;
  std::function<std::string(const std::string&)> edit;
  const char* reason;
  LineOf line;
};

class ReadQchemBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(ReadQchemBroken, StopsNamingFileLineAndWhatIsMissing) {
  const Broken& b = GetParam();
  x2qtest::TempCwd cwd;
  const std::string text = b.edit(fixture());
  write_file("bad.out", text);
  if (const auto e = x2qtest::caught<x2q::InputError>([] { x2q::read_qchem("bad.out"); })) {
    EXPECT_EQ(e->file(), "bad.out");
    EXPECT_NE(e->reason().find(b.reason), std::string::npos) << e->what();
    EXPECT_EQ(e->line(), b.line(text)) << e->what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadQchemBroken,
    ::testing::Values(
        Broken{"EndsBeforeFrequencies", [](const std::string& t) { return cut_before(t, "VIBRATIONAL ANALYSIS"); },
               "no VIBRATIONAL ANALYSIS", no_line()},
        Broken{"EndsInModes", [](const std::string& t) { return cut_before(t, " TransDip"); },
               "no STANDARD THERMODYNAMIC QUANTITIES", at("VIBRATIONAL ANALYSIS")},
        Broken{"EndsBeforeThankYou", [](const std::string& t) { return cut_before(t, "Thank you"); },
               "no 'Thank you very much for using Q-Chem'", no_line()},
        Broken{
            "ScfFailed",
            [](const std::string& t) { return replaced(t, "Convergence criterion met", "\n SCF failed to converge"); },
            "SCF not converged", at("SCF failed to converge")},
        Broken{"NoScfEnergy",
               [](const std::string& t) {
                 return replaced(replaced(t, "Total energy in the final basis set", "Total"),
                                 "SCF   energy in the final basis set", "SCF");
               },
               "no SCF energy", at("Standard Nuclear Orientation")},
        Broken{"FatalError",
               [](const std::string& t) {
                 return replaced(t, " SCF time:", " Q-Chem fatal error occurred in module libgscf\n SCF time:");
               },
               "Q-Chem fatal error", at("Q-Chem fatal error")},
        Broken{"FatalErrorAfterTheFrequencies",
               [](const std::string& t) {
                 return replaced(t,
                                 " Total job time:", " Q-Chem fatal error occurred in module libgen\n Total job time:");
               },
               "Q-Chem fatal error", at("Q-Chem fatal error")},
        Broken{"ImaginaryCountDiffers",
               [](const std::string& t) { return replaced(t, "has  0 Imaginary", "has  1 Imaginary"); },
               "count of imaginary frequencies", at("has  1 Imaginary")},
        Broken{"NoZeroPointEnergy",
               [](const std::string& t) { return replaced(t, "Zero point vibrational energy:", "Zero point:"); },
               "no Zero point vibrational energy", at("STANDARD THERMODYNAMIC")},
        Broken{"UnreadableChargeLine",
               [](const std::string& t) { return replaced(t, "$molecule\n 0 1", "$molecule\n 0 one"); },
               "unreadable charge and multiplicity", at("$molecule", 1)},
        Broken{"OrientationNotClosed",
               [](const std::string& t) {
                 return replaced(t,
                                 "-0.4766374983\n ----------------------------------------------------------------\n",
                                 "-0.4766374983\n");
               },
               "unreadable atom line", at("Molecular Point Group")},
        Broken{"UnreadableCoordinate",
               [](const std::string& t) {
                 return replaced(t, "-0.7906491549    -0.0000000000", "-0.7906491549    -0.00x0");
               },
               "unreadable atom line", at("    2      H")}),
    [](const auto& info) { return std::string(info.param.name); });

// A correlated method's energy is its total printed after the SCF's, not one
// printed before it.
TEST(ReadQchem, CorrelatedMethodTakesItsTotalAfterTheScf) {
  const std::string scf = " SCF   energy in the final basis set =      -75.3178467153\n";
  std::string t = replaced(fixture(), "method = b3lyp", "method = mp2");
  t = replaced(t, scf, " MP2         total energy =      -75.39000000 au\n" + scf);
  t = replaced(t, " Total energy in the final basis set =      -75.3178467153\n",
               " Total energy in the final basis set =      -75.3178467153\n"
               " MP2         total energy =      -75.40000000 au\n");
  x2qtest::TempCwd cwd;
  const auto sp = read_text(t);
  EXPECT_EQ(sp.level, "MP2/STO-3G");
  EXPECT_DOUBLE_EQ(*sp.eelec, -75.40);
}

// Two frequency jobs: the last one is read, whatever the first one lacks, and
// what the last one lacks stops the read at its own lines.
TEST(ReadQchem, TheLastOfTwoFrequencyJobsIsRead) {
  const std::string text = fixture();
  const auto job = text.find("--------------------------------------------------------------\nUser input:");
  const std::string head = text.substr(0, job), first = text.substr(job);
  const std::string second = replaced(first, "Frequency:      1860.10", "Frequency:      1850.00");
  x2qtest::TempCwd cwd;
  {
    SCOPED_TRACE("first job without its zero-point energy");
    const auto sp = read_text(head + replaced(first, "Zero point vibrational energy:", "Zero point:") + second);
    EXPECT_EQ(sp.freqs, (std::vector<double>{1850.00, 3939.13, 4272.66}));
    EXPECT_NEAR(*sp.zpe, 14.398 / 627.5094740631, 1e-12);
  }
  {
    SCOPED_TRACE("second job cut in its modes");
    const std::string before = head + first;
    const std::string cut = before + cut_before(second, " TransDip");
    write_file("two.out", cut);
    const auto e = x2qtest::caught<x2q::InputError>([] { x2q::read_qchem("two.out"); });
    ASSERT_TRUE(e);
    EXPECT_NE(e->reason().find("no STANDARD THERMODYNAMIC QUANTITIES"), std::string::npos) << e->what();
    EXPECT_EQ(e->line(), std::count(before.begin(), before.end(), '\n') + line_of(second, "VIBRATIONAL ANALYSIS"));
  }
}

// However many lines the analysis runs over before its modes (more than are
// held unread at once), they are read the same.
TEST(ReadQchem, LongVibrationalAnalysisReadsTheSame) {
  const auto short_one = x2q::read_qchem(kFixture.string());
  x2qtest::TempCwd cwd;
  const auto sp = read_text(replaced(fixture(), "\n Mode:", std::string(500, '\n') + " Mode:"));
  EXPECT_EQ(sp.freqs, short_one.freqs);
  ASSERT_EQ(sp.modes.size(), short_one.modes.size());
  for (std::size_t m = 0; m < sp.modes.size(); ++m) EXPECT_EQ(sp.modes[m].disp, short_one.modes[m].disp);
  EXPECT_EQ(sp.atoms.size(), 3u);
}

// Normal-mode rows that cannot be read stop nothing: the frequencies stand, no
// modes, and why.
TEST(ReadQchem, UnreadableModeRowsLeaveNoModesAndSayWhy) {
  const std::string row = " H          0.430 -0.000  0.559   -0.583  0.000  0.398    0.563 -0.000 -0.424";
  const std::string text = replaced(fixture(), row, " H          0.430 -0.000  0.559   -0.583  0.000  0.398");
  x2qtest::TempCwd cwd;
  write_file("modes.out", text);
  const auto sp = x2q::read_qchem("modes.out");
  EXPECT_EQ(sp.freqs, (std::vector<double>{1860.10, 3939.13, 4272.66}));
  EXPECT_TRUE(sp.modes.empty());
  EXPECT_EQ(sp.modes_unread, "modes.out line " + std::to_string(line_of(text, " H          0.430 -0.000  0.559")) +
                                 ": unreadable normal-mode row");
}

// ---- the real outputs ------------------------------------------------------

struct Printed {
  // The output's raw lines, read without the reader under test so that they can serve as its
  // oracle.
  std::vector<std::string> lines;
  explicit Printed(const std::filesystem::path& p) {
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // Takes the first line containing key and reads numbers after it up to the first word that is
  // not one, so "14.398 kcal/mol" gives {14.398}. A key that is absent throws, which fails the
  // test; a key with no number behind it gives an empty vector, on which number() throws through
  // at(0).
  std::vector<double> numbers(const std::string& key) const {
    for (const auto& l : lines)
      if (auto at = l.find(key); at != std::string::npos) {
        std::istringstream w(l.substr(at + key.size()));
        std::vector<double> v;
        for (double x; w >> x;) v.push_back(x);
        return v;
      }
    throw std::runtime_error("not printed: " + key);
  }
  double number(const std::string& key) const { return numbers(key).at(0); }
};

struct RealCase {
  const char* file;
  const char* stoich;
  std::size_t atoms;
  int symnum;
  const char* point_group;
  double eelec;
};

class ReadQchemReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(ReadQchemReal, AsPrinted) {
  QM_OR_SKIP();
  const RealCase& c = GetParam();
  const auto path = x2qtest::qm_dir() / c.file;
  const auto sp = x2q::read_qchem(path.string());
  const Printed out(path);
  EXPECT_EQ(sp.version, "5.4.1");
  EXPECT_EQ(sp.route, "jobtype = freq; method = b3lyp; basis = sto-3g; gui = 2");
  EXPECT_EQ(sp.level, "B3LYP/STO-3G");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, c.stoich);
  ASSERT_EQ(sp.atoms.size(), c.atoms);
  EXPECT_EQ(sp.symnum, c.symnum);
  EXPECT_EQ(sp.point_group, c.point_group);
  EXPECT_DOUBLE_EQ(*sp.eelec, c.eelec);
  // Every "Frequency:" value in file order, 3N-6 of them, each with its modes.
  std::vector<double> printed;
  for (const auto& l : out.lines)
    if (l.rfind(" Frequency:", 0) == 0) {
      std::istringstream w(l.substr(11));
      for (double f; w >> f;) printed.push_back(f);
    }
  EXPECT_EQ(sp.freqs, printed);
  EXPECT_EQ(sp.freqs.size(), 3 * c.atoms - 6);
  EXPECT_TRUE(sp.imag.empty());
  ASSERT_EQ(sp.modes.size(), sp.freqs.size());
  for (const auto& m : sp.modes) EXPECT_EQ(m.disp.size(), 3 * c.atoms);
  EXPECT_NEAR(*sp.zpe * 627.5094740631, out.number("Zero point vibrational energy:"), 1e-9);
  // ZPE = hc/2 sum(nu), an independent oracle; two-decimal frequencies and the
  // three-decimal kcal/mol print bound the difference.
  double sum = 0;
  for (double f : sp.freqs) sum += f;
  EXPECT_NEAR(*sp.zpe, 0.5 * sum / 219474.6313632, 2e-6);
  // The moments with our isotope masses are Q-Chem's (its masses are the same
  // isotopes to five decimals), amu*bohr^2 printed to five decimals.
#ifdef X2Q_HAVE_VIMBRE_CORE
  const double bohr2 = suite::constants::bohr * suite::constants::bohr;
  const auto i = qmtest::principal_moments(sp, [](int z) { return *suite::isotope_mass(z); });
  const auto q = out.numbers("Eigenvalues --");
  ASSERT_EQ(q.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(i[k] / bohr2, q[k], 2e-5 * q[k] + 1e-5) << "moment " << k;
#endif
  // The record keeps those printed moments, in amu A^2, for the check against the geometry.
  const auto printed_moments = out.numbers("Eigenvalues --");
  ASSERT_EQ(sp.printed_moments.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_NEAR(sp.printed_moments[k], printed_moments[k] * 0.280028520, 1e-8 * printed_moments[k]) << "moment " << k;
}

#ifdef X2Q_HAVE_VIMBRE_CORE
// vimbre's S at Q-Chem's temperature and pressure (298.15 K, 1 atm) against
// Q-Chem's Total Entropy, converted to vimbre's conventions:
//  1. electronic: Q-Chem leaves out R ln(2S+1); vimbre counts it (0 here, singlets);
//  2. symmetry number: Q-Chem assumed the one it prints, which the record carries;
//  3. vibrations harmonic and rotations classical in Q-Chem; vimbre quantises a
//     rotor below 11 amu*A^2 (water's), which shifts S only at second order in
//     B/kT but lowers H by B/3 for a 2-D rotor (q = kT/B + 1/3 + ...).
// Q-Chem 5.4 prints no heat capacity; its enthalpy less its ZPE, H(T)-H(0),
// is held to vimbre's H instead (three-decimal kcal/mol prints).
TEST_P(ReadQchemReal, VimbreEntropyAgreesWithQchemOnceConverted) {
  QM_OR_SKIP();
  namespace k = suite::constants;
  const RealCase& c = GetParam();
  const auto path = x2qtest::qm_dir() / c.file;
  const auto sp = x2q::read_qchem(path.string());
  const Printed out(path);
  const auto tp = out.numbers("STANDARD THERMODYNAMIC QUANTITIES AT");
  ASSERT_EQ(tp.at(0), 298.15);
  const std::string& head = *std::find_if(out.lines.begin(), out.lines.end(), [](const std::string& l) {
    return l.find("STANDARD THERMODYNAMIC QUANTITIES AT") != std::string::npos;
  });
  ASSERT_NE(head.find("AND     1.00 ATM"), std::string::npos) << head;

  const double r = k::gas_constant / k::calorie;
  const double s_qchem = out.number("Total Entropy:") + r * std::log(sp.mult);
  const double h_qchem = out.number("Total Enthalpy:") - out.number("Zero point vibrational energy:");

  qmtest::ThermoInput in;
  in.stoich = sp.stoich;
  in.symnum = *sp.symnum;
  in.mult = sp.mult;
  in.freqs = sp.freqs;
  in.temperature = tp[0];
  qmtest::rotors(qmtest::principal_moments(sp, [](int z) { return *suite::isotope_mass(z); }), in.k_rotor, in.rotor_2d);
  x2qtest::TempCwd cwd;
  const auto row = qmtest::run_vimbre(in);
  EXPECT_NEAR(row.s, s_qchem, 0.01);
  const double kcal_per_cm = k::avogadro * k::planck * k::light_speed * 100.0 / (1000.0 * k::calorie);
  const double offset = in.rotor_2d < 11.0 ? k::rotational_b / in.rotor_2d / 3.0 * kcal_per_cm : 0.0;
  EXPECT_NEAR(row.h, h_qchem - offset, 0.003) << "2-D rotor offset " << offset;
}
#endif

INSTANTIATE_TEST_SUITE_P(Files, ReadQchemReal,
                         ::testing::Values(RealCase{"dvb_ir_qchem54.out", "C10H10", 20, 2, "C2h", -382.3082745764},
                                           RealCase{"water_ir_qchem54.out", "H2O", 3, 2, "C2v", -75.3178467153}),
                         [](const auto& info) {
                           // Test names cannot contain the dot of a file name, so the part before
                           // the first underscore is used: "dvb" and "water". A further file needs
                           // a prefix of its own, since GoogleTest rejects duplicate names.
                           std::string n = info.param.file;
                           return n.substr(0, n.find('_'));
                         });

}  // namespace
