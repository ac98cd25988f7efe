// What the ORCA, Q-Chem, Psi4 and NWChem readers share: the stoichiometry as
// Gaussian prints it (the expected values are Gaussian's own "Stoichiometry"
// lines in the real logs, less their charge suffix), numbers as the programs
// print them, and lines however they end.
#include <gtest/gtest.h>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/output_lines.hpp"
#include "readers/word_number.hpp"
#include "support/test_dirs.hpp"

namespace {

using x2q::atomic_number;

std::vector<x2q::Atom> atoms_of(const std::vector<int>& z) {
  std::vector<x2q::Atom> a;
  for (int n : z) a.push_back({n, 0, 0, 0});
  return a;
}

TEST(OutputText, HillFormulaIsGaussiansStoichiometry) {
  const struct {
    std::vector<int> z;
    const char* formula;
  } cases[] = {
      {{9, 1}, "FH"},  // no carbon: alphabetical, H among the others
      {{8, 1, 1}, "H2O"},
      {{7, 1, 1, 1}, "H3N"},
      {{1}, "H"},
      {{8, 8}, "O2"},
      {{1, 6, 1, 1, 7, 1, 1, 1}, "CH6N"},  // carbon first, then H, whatever the order of atoms
      {{6, 1, 35, 17, 9}, "CHBrClF"},
      {{6, 6, 1, 1, 1, 1, 1}, "C2H5"},
  };
  for (const auto& c : cases) EXPECT_EQ(x2q::hill_formula(atoms_of(c.z)), c.formula);
}

TEST(OutputText, SymbolsAndNumbersAsTheProgramsPrintThem) {
  EXPECT_EQ(atomic_number("C"), 6);
  EXPECT_EQ(atomic_number("CL"), 17);
  EXPECT_EQ(atomic_number("cl"), 17);
  EXPECT_EQ(atomic_number("Xx"), 0);
  EXPECT_EQ(atomic_number(""), 0);
  EXPECT_EQ(x2q::parse_real("4.4749758D-01"), 0.44749758);  // NWChem's Fortran exponent
  EXPECT_EQ(x2q::parse_real("+1.5E+02"), 150.0);
  EXPECT_EQ(x2q::parse_real("1.5x"), std::nullopt);
  EXPECT_EQ(x2q::parse_real("nan"), std::nullopt);
  EXPECT_EQ(x2q::parse_real("inf"), std::nullopt);
  EXPECT_EQ(x2q::integer_after("Geometry (in Bohr), charge = -1, multiplicity = 2:", "charge ="), -1);
  EXPECT_EQ(x2q::integer_after("Geometry (in Bohr), charge = -1, multiplicity = 2:", "multiplicity ="), 2);
  EXPECT_EQ(x2q::integer_after("(symmetry no. = 12)", "symmetry no."), 12);
  EXPECT_EQ(x2q::integer_after("Charge : x", "Charge"), std::nullopt);
}

TEST(OutputText, LinesEndInLfOrCrLfAndLongOnesAreCut) {
  x2qtest::TempCwd tmp;
  x2qtest::write_file("l.txt", "one\r\ntwo\n\n" + std::string(x2q::kMaxOutputLine + 10, 'x') + "\nlast");
  x2q::OutputCursor src(x2q::read_output_lines("l.txt"));
  std::vector<std::string> got;
  while (src.next()) got.push_back(src.line());
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "one");
  EXPECT_EQ(got[1], "two");
  EXPECT_EQ(got[2], "");
  EXPECT_EQ(got[3], std::string(x2q::kMaxOutputLine, 'x'));
  EXPECT_EQ(got[4], "last");
  EXPECT_EQ(src.number(), 5);
  EXPECT_THROW(x2q::read_output_lines("absent.txt"), x2q::InputError);
}

}  // namespace
