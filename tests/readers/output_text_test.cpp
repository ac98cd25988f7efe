// What the readers share: the stoichiometry as
// Gaussian prints it (the expected values are Gaussian's own "Stoichiometry"
// lines in the real logs, less their charge suffix), numbers as the programs
// print them, and lines however they end.
#include "readers/output_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "chem/atomic_number.hpp"
#include "chem/hill_formula.hpp"
#include "diag/input_error.hpp"
#include "readers/output_lines.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "textio/parse_number.hpp"
#include "textio/text_file.hpp"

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

TEST(OutputText, WordsAndTheNumbersAfterOrBeforeAKey) {
  const std::string line = "  SCF Done:\tE(RB3LYP) =  -40.5181\t A.U. after 9 cycles";
  EXPECT_EQ(x2q::split_words(line), (std::vector<std::string_view>{"SCF", "Done:", "E(RB3LYP)", "=", "-40.5181", "A.U.",
                                                                   "after", "9", "cycles"}));
  EXPECT_EQ(x2q::first_word(std::string_view("\t  alpha beta")), "alpha");
  EXPECT_EQ(x2q::first_word(std::string_view("   ")), "");
  EXPECT_EQ(x2q::number_after(line, "="), -40.5181);
  EXPECT_EQ(x2q::number_after(line, "after"), 9.0);
  EXPECT_EQ(x2q::number_after(line, "A.U."), std::nullopt);  // a word, not a number
  EXPECT_EQ(x2q::number_after(line, "Energy"), std::nullopt);
  EXPECT_EQ(x2q::number_before(" Zero point energy:  0.17746077 [H]  38948.14 [1/CM]", "[1/CM]"), 38948.14);
  EXPECT_EQ(x2q::number_before("-76.02 [Eh]", "[H]"), std::nullopt);
  EXPECT_EQ(x2q::parse_real("1.5-100"), 1.5e-100);  // Fortran drops the E of a three-digit exponent
  EXPECT_EQ(x2q::parse_int("+12"), 12);
  EXPECT_EQ(x2q::parse_int("12.0"), std::nullopt);
  EXPECT_EQ(x2q::parse_int("99999999999"), std::nullopt);
}

// The short way for table numbers must give what the full conversion of the
// text layer gives, bit for bit, and refuse what it refuses: words built from
// the pieces numbers are made of, most of them numbers, some of them not.
TEST(OutputText, TableNumbersAreTheFullConversionsToTheBit) {
  const auto full = [](std::string_view w) -> std::optional<double> {
    double v = 0;
    if (w.empty() || !x2q::parse_real(w, v, 0, false) || !std::isfinite(v)) return std::nullopt;
    return v;
  };
  std::mt19937_64 rng(7);
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* const signs[] = {"", "", "-", "+"};
  const char* const marks[] = {"E", "e", "D", "d", "", "Q", "x"};
  const char* const exp_signs[] = {"", "+", "-", "--"};
  std::vector<std::string> words = {"0",
                                    "-0",
                                    "0.",
                                    ".5",
                                    "-.5",
                                    "1.",
                                    "1.5-100",
                                    "1.5-10",
                                    "1E22",
                                    "1E23",
                                    "123456789012345",
                                    "1234567890123456",
                                    "9.999999999999999E-22",
                                    "1e",
                                    "1e+",
                                    "-",
                                    ".",
                                    "1..5",
                                    "1.5.",
                                    "+.E1",
                                    "4.4749758D-01",
                                    "1.0E0005"};
  for (int k = 0; k < 300000; ++k) {
    std::string w = signs[pick(4)];
    const int before = pick(10), after = pick(12);
    for (int i = 0; i < before; ++i) w += static_cast<char>('0' + pick(10));
    if (pick(4) != 0) w += '.';
    for (int i = 0; i < after; ++i) w += static_cast<char>('0' + pick(10));
    if (pick(3) == 0) {
      w += marks[pick(7)];
      w += exp_signs[pick(4)];
      const int digits = pick(5);
      for (int i = 0; i < digits; ++i) w += static_cast<char>('0' + pick(10));
    }
    words.push_back(w);
  }
  int numbers = 0;
  for (const std::string& w : words) {
    const std::optional<double> got = x2q::parse_real(w), want = full(w);
    ASSERT_EQ(got.has_value(), want.has_value()) << w;
    if (!want) continue;
    ++numbers;
    ASSERT_EQ(std::memcmp(&*got, &*want, sizeof(double)), 0) << w << ": " << *got << " against " << *want;
  }
  EXPECT_GT(numbers, 100000);  // most words were numbers: the short way was taken
}

TEST(OutputText, LinesEndInLfCrLfOrCrAndHaveTheTextLayersLimit) {
  x2qtest::TempCwd tmp;
  const std::string longest(x2q::TextFile::kMaxLine, 'x');
  x2qtest::write_file("l.txt", "one\r\ntwo\rthree\n\n" + longest + "\nlast");
  x2q::OutputCursor src("l.txt");
  std::vector<std::string> got;
  while (src.next()) got.emplace_back(src.line());
  EXPECT_EQ(src.line(), "");  // past the end
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0], "one");
  EXPECT_EQ(got[1], "two");
  EXPECT_EQ(got[2], "three");
  EXPECT_EQ(got[3], "");
  EXPECT_EQ(got[4], longest);
  EXPECT_EQ(got[5], "last");
  EXPECT_EQ(src.number(), 6);
  // A longer line is no line of an output: an error naming the file and the
  // line, whether the output is held whole or read forward, from one byte past
  // the limit (within the read buffer's last fill) to several buffers past it.
  x2qtest::write_file("m.txt", "one\n" + longest + "y\n");
  x2qtest::write_file("n.txt", "one\n" + longest + std::string(1 << 18, 'y') + "\n");
  const std::function<void(const std::string&)> readers[] = {[](const std::string& f) { x2q::read_output_lines(f); },
                                                             [](const std::string& f) {
                                                               x2q::OutputCursor c(f);
                                                               while (c.next()) {
                                                               }
                                                             }};
  for (const auto& read : readers) {
    for (const std::string f : {"m.txt", "n.txt"}) {
      if (const auto e = x2qtest::caught<x2q::InputError>([&] { read(f); })) {
        EXPECT_EQ(e->file(), f);
        EXPECT_NE(e->reason().find("line 2 "), std::string::npos) << e->what();
      }
    }
    EXPECT_THROW(read("absent.txt"), x2q::InputError);
  }
}

}  // namespace
