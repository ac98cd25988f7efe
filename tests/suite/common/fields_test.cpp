// The one tokenizer, number reader and degree-of-freedom line reader of the stand-ins.
#include "common/fields.hpp"

#include <gtest/gtest.h>

#include "common/dof.hpp"
#include "common/failure.hpp"

namespace {

// A run of separators counts as one, so "40,,50" gives two neighbouring fields and no empty one
// between them. Everything from "!" on is dropped, and a line of blanks, comment or carriage
// return gives an empty list.
TEST(SuiteFields, SplitsOnBlanksTabsAndCommasUpToAComment) {
  const struct {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"  1   vib      595.1234  0.0    1", {"1", "vib", "595.1234", "0.0", "1"}},
      {"10,40,,50\t5.0D3  ! grain", {"10", "40", "50", "5.0D3"}},
      {"  4   qrot    0.6143      1.0    1      ! K-rotor", {"4", "qrot", "0.6143", "1.0", "1"}},
      {"! only a comment", {}},
      {" \r", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(suite::split_fields(c.line), c.fields) << c.line;
  // The carriage return goes with the line end, the blank line in the middle is kept so that line
  // numbers stay right, and the last line counts without a newline.
  EXPECT_EQ(suite::split_lines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(SuiteFields, NumbersAsAFortranProgramWritesThem) {
  // Both parsers see every field, and nullopt is a refusal. A whole value may be spelled as a
  // real: "5.0D3" gives 5000, while "6.5705e2" is 657.05 and is refused as an integer. 1e20 fits a
  // double but not a long, and 1e999 fits neither.
  const struct {
    const char* field;
    std::optional<double> real;
    std::optional<long> whole;
  } cases[] = {
      {"595.1234", 595.1234, std::nullopt},
      {"+1", 1.0, 1},
      {"-7", -7.0, -7},
      {"1.0", 1.0, 1},
      {"5.0D3", 5000.0, 5000},
      {"6.5705e2", 657.05, std::nullopt},
      {"2.5d-1", 0.25, std::nullopt},
      {"+-5", std::nullopt, std::nullopt},
      {"++5", std::nullopt, std::nullopt},
      {"0.0.0", std::nullopt, std::nullopt},
      {"595.12x4", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"1e999", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"99999999999999999999", 1e20, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(suite::parse_real(c.field), c.real) << c.field;
    EXPECT_EQ(suite::parse_integer(c.field), c.whole) << c.field;
  }
  // Fortran fills a field with asterisks when a number is too wide for it.
  EXPECT_TRUE(suite::all_stars("****"));
  EXPECT_FALSE(suite::all_stars("**1*"));
}

TEST(SuiteDofLine, ReadsEveryKindWithOrWithoutIndex) {
  using suite::DofKind;
  const struct {
    std::vector<std::string> fields;
    DofKind kind;
    double value;  // frequency or moment
    int count;     // degeneracy or dimension
  } cases[] = {
      {{"1", "vib", "595.1234", "0.0", "1"}, DofKind::vib, 595.1234, 1},
      {{"VIB", "657.05", "-2.5", "+3"}, DofKind::vib, 657.05, 3},
      {{"4", "qrot", "0.6143", "1.0", "1"}, DofKind::qrot, 0.6143, 1},
      {{"5", "rot", "12.5000", "2.0", "2"}, DofKind::rot, 12.5, 2},
      {{"Qrot", "0.0000", "1.0", "1.0"}, DofKind::qrot, 0.0, 1},
  };
  for (const auto& c : cases) {
    const suite::Dof d = suite::parse_dof_line(c.fields, "f.dat", 7);
    EXPECT_EQ(d.kind, c.kind);
    // The same column lands in a different member by kind: frequency and degeneracy for a
    // vibration, moment and dimension for a rotor.
    EXPECT_EQ(d.kind == DofKind::vib ? d.frequency : d.moment, c.value);
    EXPECT_EQ(d.kind == DofKind::vib ? d.degeneracy : d.dimension, c.count);
    EXPECT_EQ(d.line, 7);
  }
}

TEST(SuiteDofLine, RefusalsNameTheLineAndTheReason) {
  // For the -300 case, the first level would lie at 595.1 - 300 * 1 * 2 = -4.9, below the ground
  // state.
  const struct {
    std::vector<std::string> fields;
    const char* says;
  } cases[] = {
      {{"1", "vib", "595.1", "0.0"}, "three values"},
      {{"1", "vib", "595.1", "0.0", "1", "x"}, "unexpected text \"x\""},
      {{"1", "hind", "595.1", "0.0", "1"}, "\"hind\""},
      {{"1", "vib", "************", "0.0", "1"}, "does not fit"},
      {{"1", "vib", "0.0", "0.0", "1"}, "frequency must be positive"},
      {{"1", "vib", "595.1", "-300", "1"}, "-300 leaves no level"},
      {{"1", "vib", "595.1", "0.0", "0"}, "degeneracy"},
      {{"1", "vib", "595.1", "0.0", "1.5"}, "not a whole number"},
      {{"1", "qrot", "-0.6", "1.0", "1"}, "-0.6"},
      {{"1", "qrot", "0.6", "0", "1"}, "symmetry"},
      {{"1", "rot", "0.6", "1", "3"}, "dimension"},
  };
  for (const auto& c : cases) {
    // An accepted line is recorded as a failure and the loop goes on to the next case. The file
    // and line prefix is looked for in what(), the reason in message().
    try {
      suite::parse_dof_line(c.fields, "f.dat", 12);
      ADD_FAILURE() << "accepted " << c.says;
    } catch (const suite::InputError& e) {
      EXPECT_EQ(e.line(), 12);
      EXPECT_EQ(std::string(e.what()).rfind("f.dat, line 12: ", 0), 0u) << e.what();
      EXPECT_NE(e.message().find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
