// The TeraChem reader on the real ethylamine output (1.9, B3LYP, a
// finite-difference Hessian), held to what TeraChem printed, and the same
// output cut where a run ends early.
//
// TeraChem's conventions, as this file shows them: geometries in bohr; the
// reference geometry first, then each displaced one with its own FINAL
// ENERGY; frequencies before and after the translations and rotations are
// projected out (the reader takes the second table); no normal modes, no
// E+ZPE (the reader adds the reference energy and the printed ZPE); and a
// "Rotational symmetry number" that is not the molecule's (2 for this Cs
// molecule), which the reader does not take.
#include "readers/read_terachem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "chem/isotope_mass.hpp"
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

std::string ethylamine() { return (x2qtest::qm_dir() / "ethylamine_freq_terachem19.out").string(); }

// The rows of a table under the line holding `heading`: the words of each
// line up to the first blank one.
std::vector<std::vector<std::string>> rows_after(const std::string& text, const std::string& heading, int skip) {
  std::istringstream in(text.substr(text.find(heading)));
  std::string l;
  for (int k = 0; k <= skip; ++k) std::getline(in, l);
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, l)) {
    std::istringstream w(l);
    std::vector<std::string> r;
    for (std::string s; w >> s;) r.push_back(s);
    if (r.empty()) break;
    rows.push_back(r);
  }
  return rows;
}

TEST(ReadTerachemReal, EthylamineAsPrinted) {
  QM_OR_SKIP();
  const std::string text = read_file(ethylamine());
  const auto sp = x2q::read_terachem(ethylamine());
  EXPECT_EQ(sp.program, "TeraChem");
  EXPECT_EQ(sp.version, "1.9-2018.07-dev");
  EXPECT_EQ(sp.level, "B3LYP/6-31gs");
  EXPECT_EQ(sp.charge, 0);
  EXPECT_EQ(sp.mult, 1);
  EXPECT_EQ(sp.stoich, "C2H7N");
  ASSERT_EQ(sp.atoms.size(), 10u);
  EXPECT_EQ(sp.atoms[0].atnum, 7);
  EXPECT_DOUBLE_EQ(sp.atoms[0].x, 2.370236 * kBohr);  // the reference, not displacement 1 (2.375236)
  EXPECT_DOUBLE_EQ(sp.atoms[9].z, -0.540207 * kBohr);
  // The reference geometry's energy, not a displaced one's.
  EXPECT_DOUBLE_EQ(*sp.eelec, -135.1704044812);
  // The projected table, as printed; the unprojected list's 136.7i is gone.
  const auto table = rows_after(text, "Mode      Eigenvalue(AU)", 0);
  ASSERT_EQ(table.size(), 24u);
  ASSERT_EQ(sp.freqs.size(), 24u);
  for (std::size_t k = 0; k < 24; ++k) EXPECT_DOUBLE_EQ(sp.freqs[k], std::stod(table[k][2])) << k;
  EXPECT_TRUE(sp.imag.empty());
  EXPECT_TRUE(sp.modes.empty());
  // ZPE as printed, against hc/2 sum(nu) and against the sum of the table's
  // per-mode ZPE column.
  EXPECT_DOUBLE_EQ(*sp.zpe, 0.09259703);
  double sum = 0, column = 0;
  for (std::size_t k = 0; k < 24; ++k) sum += sp.freqs[k], column += std::stod(table[k][5]);
  EXPECT_NEAR(*sp.zpe, 0.5 * sum / kCm1PerHartree, 2e-7);
  EXPECT_NEAR(*sp.zpe, column, 1e-7);
  EXPECT_DOUBLE_EQ(sp.ezpe, *sp.eelec + *sp.zpe);
  // TeraChem's symmetry number is not taken; why is kept.
  EXPECT_FALSE(sp.symnum);
  EXPECT_NE(sp.symnum_not_taken.find("2"), std::string::npos) << sp.symnum_not_taken;
  EXPECT_EQ(sp.point_group, "C1h");
  // The Eckart frame TeraChem prints is its reference geometry moved and
  // turned: the same principal moments (any masses).
  x2q::Species eckart;
  for (const auto& r : rows_after(text, "Coordinates of molecule in Eckart frame:", 0)) {
    if (r.size() != 4) break;
    eckart.atoms.push_back({sp.atoms[eckart.atoms.size()].atnum, std::stod(r[1]) * kBohr, std::stod(r[2]) * kBohr,
                            std::stod(r[3]) * kBohr});
  }
  ASSERT_EQ(eckart.atoms.size(), 10u);
  const auto mass = [](int z) { return x2q::isotope_mass(z); };
  const auto a = qmtest::principal_moments(sp, mass), b = qmtest::principal_moments(eckart, mass);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-6 * b[k]) << k;
}

using x2qtest::BrokenOutput;
class ReadTerachemBroken : public ::testing::TestWithParam<BrokenOutput> {};

TEST_P(ReadTerachemBroken, StopsNamingFileLineAndWhatIsMissing) {
  QM_OR_SKIP();
  x2qtest::expect_refused(GetParam(), read_file(ethylamine()),
                          [](const std::string& f) { return x2q::read_terachem(f); });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTerachemBroken,
    ::testing::Values(
        BrokenOutput{"EndsInTheDisplacements",
                     [](const std::string& t) { return cut_before(t, "*** Displacement 30 ***"); },
                     "not a frequency calculation, or cut short", ""},
        BrokenOutput{"EndsInTheTable", [](const std::string& t) { return cut_before(t, " 20         0.5955115903"); },
                     "19 frequencies for 10 atoms", " 19         0.5905403469"},
        BrokenOutput{"EndsBeforeTheZeroPointEnergy",
                     [](const std::string& t) { return cut_before(t, "Vibrational zero-point energy (ZPE)"); },
                     "no Vibrational zero-point energy", "Vibrational Frequencies/Thermochemical Analysis After"},
        BrokenOutput{"EndsBeforeTheClosingLine", [](const std::string& t) { return cut_before(t, " Job finished"); },
                     "cut short", ""},
        BrokenOutput{
            "NoEnergyForTheReference",
            [](const std::string& t) { return replaced(t, "FINAL ENERGY: -135.1704044812", "FINAL: -135.17"); },
            "no FINAL ENERGY", "          Molecular Geometry (bohr)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadTerachem, ImaginaryRowsAreMagnitudes) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  write_file("ts.out", replaced(read_file(ethylamine()), "  1         0.0331810528       170.5666870932",
                                "  1        -0.0331810528       170.5666870932i"));
  const auto sp = x2q::read_terachem("ts.out");
  EXPECT_EQ(sp.imag, std::vector<double>{170.5666870932});
  EXPECT_EQ(sp.freqs.size(), 23u);
}

// Two jobs in one file: the second's analysis counts, with the reference
// geometry, energy and settings printed before it, not the first job's.
TEST(ReadTerachem, TheLastAnalysisWithItsOwnGeometryAndSettings) {
  QM_OR_SKIP();
  x2qtest::TempCwd cwd;
  const std::string text = read_file(ethylamine());
  std::string second = replaced(text, "FINAL ENERGY: -135.1704044812", "FINAL ENERGY: -135.2500000000");
  second = replaced(second, "Total charge:    0", "Total charge:    1");
  second = replaced(second, "Method: B3LYP", "Method: pbe0");
  write_file("two.out", text + second);
  const auto sp = x2q::read_terachem("two.out");
  EXPECT_EQ(sp.eelec, -135.25);
  EXPECT_EQ(sp.charge, 1);
  EXPECT_EQ(sp.level, "PBE0/6-31gs");
  EXPECT_EQ(sp.freqs.size(), 24u);
}

}  // namespace
