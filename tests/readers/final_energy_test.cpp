// The final energy of the real Molpro single points: the last, highest method
// each reports, the geometry in angstrom, the multiplicity of its wave-function
// card; each number as the output prints it.
#include "readers/final_energy.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/output_lines.hpp"
#include "support/test_dirs.hpp"

namespace x2q {
namespace {

TEST(FinalEnergy, MolproSinglePointsOfTheRateDemo) {
  QM_OR_SKIP();
  struct Case {
    const char* file;
    const char* method;  // the last "METHOD/BASIS energy=" line
    double energy;
    long line;
    int mult;  // wf,spin=2S
    const char* stoich;
  };
  const Case cases[] = {
      {"ch4_sp_molpro.out", "CCSD(T)-F12/cc-pVTZ-F12", -40.454360409024, 606, 1, "CH4"},
      {"ch3_sp_molpro.out", "UCCSD(T)-F12/cc-pVTZ-F12", -39.775632797219, 623, 2, "CH3"},
      {"nh2_sp_molpro.out", "UCCSD(T)-F12/cc-pVTZ-F12", -55.816746999293, 619, 2, "H2N"},
      {"nh3_sp_molpro.out", "CCSD(T)-F12/cc-pVTZ-F12", -56.499778884728, 600, 1, "H3N"},
      {"ts1_sp_molpro.out", "UCCSD(T)-F12/cc-pVTZ-F12", -96.248817873037, 656, 2, "CH6N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const FinalEnergy e = read_final_energy((x2qtest::qm_dir() / c.file).string());
    EXPECT_EQ(e.program, "Molpro");
    EXPECT_EQ(e.method, c.method);
    EXPECT_DOUBLE_EQ(e.energy, c.energy);
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.mult, c.mult);
    EXPECT_EQ(e.stoich, c.stoich);
  }
  // ch4's first atom as the input gives it in angstrom: C at the origin, then H
  // -0.64783600 -0.77104800 -0.41079600 (the coordinate table is in bohr).
  const FinalEnergy ch4 = read_final_energy((x2qtest::qm_dir() / "ch4_sp_molpro.out").string());
  ASSERT_EQ(ch4.atoms.size(), 5u);
  EXPECT_EQ(ch4.atoms[1].atnum, 1);
  EXPECT_NEAR(ch4.atoms[1].x, -0.647836, 2e-6);
  EXPECT_NEAR(ch4.atoms[1].y, -0.771048, 2e-6);
  EXPECT_NEAR(ch4.atoms[1].z, -0.410796, 2e-6);
}

// Cut short before the summary lines: the last marked energy, and without
// either no energy at all.
TEST(FinalEnergy, MolproWithoutItsSummaryLine) {
  QM_OR_SKIP();
  const LogText out = read_output_lines((x2qtest::qm_dir() / "ch4_sp_molpro.out").string());
  std::vector<std::string_view> cut(out.lines.begin(), out.lines.begin() + 570);
  const FinalEnergy e = read_molpro_final_energy("cut", cut);
  EXPECT_EQ(e.method, "CCSD(T)-F12b");
  EXPECT_DOUBLE_EQ(e.energy, -40.454360409024);
  // The wave-function card sets spin (2S) and charge.
  for (std::string_view& l : cut)
    if (l == " wf,spin=0,charge=0;}") l = " wf,spin=2,charge=-1;}";
  const FinalEnergy triplet = read_molpro_final_energy("cut", cut);
  EXPECT_EQ(triplet.mult, 3);
  EXPECT_EQ(triplet.charge, -1);
  // A spin no wave function has, and a dummy centre (no element, no nuclear
  // charge) in the coordinate table: the lowest spin of the nine electrons
  // left, and no atom without an element.
  for (std::string_view& l : cut) {
    if (l == " wf,spin=2,charge=-1;}") l = " wf,spin=-2,charge=0;}";
    if (l.starts_with("   5  H       1.00")) l = "   5  Q       0.00    1.0    2.0    3.0";
  }
  const FinalEnergy odd = read_molpro_final_energy("cut", cut);
  EXPECT_EQ(odd.mult, 2);
  ASSERT_EQ(odd.atoms.size(), 4u);
  for (const Atom& a : odd.atoms) EXPECT_GE(a.atnum, 1);
  std::vector<std::string_view> early(out.lines.begin(), out.lines.begin() + 230);
  EXPECT_THROW(read_molpro_final_energy("early", early), InputError);
}

// Read in one pass, the output keeps the table under its last "ATOMIC
// COORDINATES" heading: here a methyl table put in after the methane one
// (bohr, so the first H lies at 1.889726 bohr = 1 angstrom on x).
TEST(FinalEnergy, MolproTakesItsLastGeometry) {
  QM_OR_SKIP();
  x2qtest::TempCwd tmp;
  const LogText out = read_output_lines((x2qtest::qm_dir() / "ch4_sp_molpro.out").string());
  std::string text;
  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    if (i == 590)
      text +=
          " ATOMIC COORDINATES\n\n NR  ATOM    CHARGE       X              Y              Z\n\n"
          "   1  C       6.00    0.000000000    0.000000000    0.000000000\n"
          "   2  H       1.00    1.889726125    0.000000000    0.000000000\n"
          "   3  H       1.00   -0.944863062    1.636550000    0.000000000\n"
          "   4  H       1.00   -0.944863062   -1.636550000    0.000000000\n\n";
    text += std::string(out.lines[i]) + "\n";
  }
  x2qtest::write_file("two_tables.out", text);
  const FinalEnergy e = read_final_energy("two_tables.out");
  EXPECT_EQ(e.stoich, "CH3");
  ASSERT_EQ(e.atoms.size(), 4u);
  EXPECT_NEAR(e.atoms[1].x, 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(e.energy, -40.454360409024);  // the energy lines are the file's
}

// Single points of the other programs, cut from their real frequency outputs
// before the frequencies: the energy line each prints last.
TEST(FinalEnergy, SinglePointsOfOtherPrograms) {
  QM_OR_SKIP();
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd tmp;
  struct Case {
    std::filesystem::path from;
    std::size_t lines;  // kept
    const char* program;
    const char* method;
    double energy;  // as printed on that line
    long line;
    const char* stoich;
  };
  const Case cases[] = {
      // "FINAL SINGLE POINT ENERGY      -382.055108614160"; the method from "|  1> ! rks b3lyp sto-3g usesym freq"
      {x2qtest::qm_dir() / "dvb_ir_orca5.out", 1151, "ORCA", "rks b3lyp sto-3g usesym freq", -382.055108614160, 1150,
       "C10H10"},
      // " Total energy in the final basis set =     -382.3082745764"
      {x2qtest::qm_dir() / "dvb_ir_qchem54.out", 226, "Q-Chem", "SCF", -382.3082745764, 225, "C10H10"},
      // "  @DF-RKS Final Energy:  -382.31091156437407", then its components' total
      {x2qtest::qm_dir() / "dvb_ir_rks_psi4_17.out", 472, "Psi4", "DF-RKS", -382.31091156437407, 460, "C10H10"},
      // "         Total DFT energy =     -382.308240734642"
      {x2qtest::qm_dir() / "dvb_ir_nwchem70.out", 550, "NWChem", "DFT", -382.308240734642, 548, "C10H10"},
      // Gaussian up to the MP2 part of B2PLYP-D3: "E2(B2PLYPD3) = ... E(B2PLYPD3) = -0.40483440787156D+02"
      {x2qtest::gaussian_dir() / "ch4.log", 320, "Gaussian", "", -40.483440787156, 0, "CH4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.filename().string());
    const LogText whole = read_output_lines(c.from.string());
    std::string cut;
    for (std::size_t i = 0; i < c.lines; ++i) cut += std::string(whole.lines.at(i)) + "\n";
    x2qtest::write_file("sp.out", cut);
    const FinalEnergy e = read_final_energy("sp.out");
    EXPECT_EQ(e.program, c.program);
    EXPECT_EQ(e.method, c.method);
    EXPECT_NEAR(e.energy, c.energy, 1e-12);
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.mult, 1);
    EXPECT_EQ(e.stoich, c.stoich);
  }
}

// A Gaussian output read as the second file: the frequency reader's
// electronic energy, here B2PLYP-D3's E(B2PLYPD3) line.
TEST(FinalEnergy, OtherProgramsThroughTheirReaders) {
  GAUSSIAN_OR_SKIP();
  const FinalEnergy e = read_final_energy((x2qtest::gaussian_dir() / "ch4.log").string());
  EXPECT_EQ(e.program, "Gaussian");
  EXPECT_NEAR(e.energy, -40.483440787156, 1e-9);
  EXPECT_EQ(e.mult, 1);
  EXPECT_EQ(e.stoich, "CH4");
}

}  // namespace
}  // namespace x2q
