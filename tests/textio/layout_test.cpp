#include "textio/layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace x2q {
namespace {

TEST(LayoutNotation, ExpandsCountsAndIgnoresCase) {
  // The count in 2f12.6 is unrolled into two equal fields, so eight entries give nine fields.
  const Layout l("(i3, 2f12.6,A,a5,T23,1x,'it''s',\"q\")");
  const auto& f = l.fields();
  ASSERT_EQ(f.size(), 9u);
  EXPECT_EQ(f[0].kind, Field::I);
  EXPECT_EQ(f[0].width, 3);
  EXPECT_EQ(f[1].kind, Field::F);
  EXPECT_EQ(f[2].kind, Field::F);
  EXPECT_EQ(f[2].width, 12);
  EXPECT_EQ(f[2].decimals, 6);
  EXPECT_EQ(f[3].kind, Field::A);
  // An A without a width is stored as width 0; the length then comes from the text written or the
  // variable read into.
  EXPECT_EQ(f[3].width, 0);
  EXPECT_EQ(f[4].width, 5);
  EXPECT_EQ(f[5].kind, Field::T);
  EXPECT_EQ(f[5].width, 23);
  EXPECT_EQ(f[6].kind, Field::X);
  EXPECT_EQ(f[6].width, 1);
  EXPECT_EQ(f[7].kind, Field::Literal);
  EXPECT_EQ(f[7].text, "it's");
  EXPECT_EQ(f[8].text, "q");
}

TEST(LayoutNotation, RejectsMalformed) {
  for (const char* bad : {"I3", "(I3", "(I3,)", "(F10)", "(F10.)", "(Q5)", "(T0)", "(I)", "(2T5)", "(\"open)", "(I3) x",
                          "(0I3)", "(I3 A5)"}) {
    EXPECT_THROW(Layout{bad}, std::invalid_argument) << bad;
  }
  EXPECT_TRUE(Layout("()").fields().empty());
}

struct IntCase {
  std::int32_t v;
  int w;
  const char* out;
};

TEST(FormatI, RightAlignsAndFillsOverflowWithAsterisks) {
  const IntCase cases[] = {
      {5, 3, "  5"},
      {1000, 3, "***"},
      {-999, 4, "-999"},
      {-999, 3, "***"},
      {0, 1, "0"},
      {-1, 1, "*"},
      {-2147483647 - 1, 11, "-2147483648"},
      {2147483647, 12, "  2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_i(c.v, c.w), c.out) << c.v << " I" << c.w;
}

struct RealCase {
  double v;
  int w, d;
  const char* out;
};

TEST(FormatF, RoundsAlignsAndOverflows) {
  const double inf = std::numeric_limits<double>::infinity();
  const RealCase cases[] = {
      {123456.0, 10, 4, "**********"},  // needs eleven columns
      {99999.99994, 10, 4, "99999.9999"},
      {99999.99996, 10, 4, "**********"},  // rounds up to 100000.0000
      {0.5, 12, 4, "      0.5000"},
      {0.9996, 8, 3, "   1.000"},
      {-0.00004, 10, 4, "   -0.0000"},  // negative rounding to zero keeps its sign
      {-0.0, 10, 4, "   -0.0000"},
      {0.0, 6, 4, "0.0000"},
      {0.5, 4, 3, ".500"},  // no column to spare for the zero
      {0.5, 5, 3, "0.500"},
      {-0.5, 5, 3, "-.500"},
      {-0.5, 6, 3, "-0.500"},
      {0.5, 3, 3, "***"},
      {0.4, 3, 0, " 0."},
      {2.5, 4, 0, "  2."},  // exact tie: to even
      {-76.123456, 13, 6, "   -76.123456"},
      {1.0e20, 24, 2, "100000000000000000000.00"},
      {1.0 / 3.0, 12, 6, "    0.333333"},
      {inf, 10, 4, "  Infinity"},
      {-inf, 8, 1, "    -Inf"},
      {inf, 2, 1, "**"},
      {std::nan(""), 5, 1, "  NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_f(c.v, c.w, c.d), c.out) << c.v << " F" << c.w << "." << c.d;
}

TEST(FormatA, RightAlignsShortTextsAndCutsLongOnes) {
  EXPECT_EQ(format_a("qrot", 5), " qrot");
  EXPECT_EQ(format_a(std::string(39, 'x'), 40), " " + std::string(39, 'x'));
  // Writing cuts a long text on the right and keeps its start; reading into a short variable does
  // the opposite and keeps the end.
  EXPECT_EQ(format_a("abcdefghijkl", 10), "abcdefghij");
  EXPECT_EQ(format_a("abc", 3), "abc");
  EXPECT_EQ(format_a("ab  ", 0), "ab  ");
}

TEST(WriteLayout, BuildsLinesFieldByField) {
  struct Case {
    const char* layout;
    std::vector<Item> items;
    std::string out;
  };
  const std::string text17 = "abcdefghijklmnopq";
  const Case cases[] = {
      {"(I3,A9,F12.4,A10)", {7, std::string("  C"), 1.5, std::string("x")}, "  7        C      1.5000         x"},
      {"(A19,T21,A20)", {text17, std::string("vwxyz")}, "  " + text17 + " " + std::string(15, ' ') + "vwxyz"},
      {"(A,A,\" \",F8.3,I3,I3,A)",
       {std::string("ab"), std::string("cd"), 0.25, 1, 22, std::string("!")},
       "abcd    0.250  1 22!"},
      {"(T1,I2,T3,A10,T23,1x,F12.4)",
       {3, std::string("w1"), -2.5},
       " 3        w1" + std::string(11, ' ') + "     -2.5000"},
      {"(3F6.2)", {1.0, 2.0, 3.0}, "  1.00  2.00  3.00"},
      {"(A5,T2,A2)", {std::string("abcde"), std::string("XY")}, "aXYde"},  // a move left overwrites
      {"(I3,5X)", {1}, "  1"},                                             // nothing beyond the last field that writes
      {"(I3,5X,'e')", {1}, "  1     e"},
      {"(T5,I1)", {1}, "    1"},
      {"('n=',I2,' m=',I2)", {4}, "n= 4 m="},  // stops at the first field without a value
      {"()", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(write_layout(Layout(c.layout), c.items), c.out) << c.layout;
}

TEST(WriteLayout, RejectsValuesThatDoNotMatchTheFields) {
  // Integers, reals and texts are not converted into each other. A value left over after the last
  // field is an error too, whereas too few values just end the line early.
  EXPECT_THROW(write_layout("(I3)", {1.0}), std::invalid_argument);
  EXPECT_THROW(write_layout("(F5.1)", {1}), std::invalid_argument);
  EXPECT_THROW(write_layout("(A3)", {1}), std::invalid_argument);
  EXPECT_THROW(write_layout("(I3)", {1, 2}), std::invalid_argument);
}

TEST(ReadLayout, IntegerFields) {
  struct Case {
    const char* line;
    Outcome outcome;
    std::int32_t value;
  };
  const Case cases[] = {
      {"", Outcome::Done, 0},
      {"        ", Outcome::Done, 0},
      {"      42", Outcome::Done, 42},
      {"4 2", Outcome::Done, 42},  // blanks ignored
      {"  -17   ", Outcome::Done, -17},
      {"+5", Outcome::Done, 5},
      {"  REDUC", Outcome::BadValue, 0},
      {"  1.0", Outcome::BadValue, 0},
      {"   -", Outcome::BadValue, 0},
      {"1-2", Outcome::BadValue, 0},
      {"99999999", Outcome::Done, 99999999},
      {"12345678999", Outcome::Done, 12345678},  // only the eight columns count
  };
  for (const auto& c : cases) {
    std::int32_t v = -1;
    EXPECT_EQ(read_layout(c.line, "(I8)", {v}), c.outcome) << c.line;
    if (c.outcome == Outcome::Done)
      EXPECT_EQ(v, c.value) << c.line;
    else
      EXPECT_EQ(v, -1) << c.line;
  }
  std::int32_t v = 0;
  EXPECT_EQ(read_layout("2147483648", "(I10)", {v}), Outcome::BadValue);
  EXPECT_EQ(read_layout("-2147483648", "(I11)", {v}), Outcome::Done);
  EXPECT_EQ(v, -2147483647 - 1);
}

TEST(ReadLayout, RealFields) {
  struct Case {
    const char* field;  // the thirteen columns of F13.6
    Outcome outcome;
    double value;
  };
  const Case cases[] = {
      {"   -76.123456", Outcome::Done, -76.123456},
      {"    -76123456", Outcome::Done, -76.123456},  // no point: the last six digits are the fraction
      {"", Outcome::Done, 0.0},
      {"   1.5E2", Outcome::Done, 150.0},
      {"   1.5d-2", Outcome::Done, 0.015},
      {"   1.5e+2", Outcome::Done, 150.0},
      {"   1.5+2", Outcome::Done, 150.0},  // a sign alone starts the exponent
      {"   1.5-2", Outcome::Done, 0.015},
      {"   15E2", Outcome::Done, 15e-6 * 100},  // the implied fraction applies before the exponent
      {"  .5", Outcome::Done, 0.5},
      {"  5.", Outcome::Done, 5.0},
      {"  1 . 2 5", Outcome::Done, 1.25},
      {"  ****", Outcome::BadValue, 0},
      {"  1.2.3", Outcome::BadValue, 0},
      {"  1.2E", Outcome::BadValue, 0},
      {"  E5", Outcome::BadValue, 0},
      {"  -", Outcome::BadValue, 0},
      {"  Inf", Outcome::BadValue, 0},
      {"  1,5", Outcome::BadValue, 0},
  };
  for (const auto& c : cases) {
    const std::string line = std::string(51, 'x') + c.field;
    std::string head = std::string(51, ' ');
    double v = -1;
    EXPECT_EQ(read_layout(line, "(A51,F13.6)", {head, v}), c.outcome) << c.field;
    if (c.outcome == Outcome::Done)
      EXPECT_DOUBLE_EQ(v, c.value) << c.field;
    else
      EXPECT_EQ(v, -1) << c.field;
    EXPECT_EQ(head, std::string(51, 'x'));
  }
}

TEST(ReadLayout, TextFieldsAndPositions) {
  std::string head = std::string(52, '?');
  // The field takes seven columns and the variable has 52 characters, so the other 45 are
  // overwritten with blanks.
  EXPECT_EQ(read_layout(" Frequencies --   1.0", "(A7)", {head}), Outcome::Done);
  EXPECT_EQ(head, " Freque" + std::string(45, ' '));

  std::string s7 = std::string(7, '?');
  EXPECT_EQ(read_layout("", "(A7)", {s7}), Outcome::Done);
  EXPECT_EQ(s7, std::string(7, ' '));

  std::string all = std::string(5, '?');
  EXPECT_EQ(read_layout("ab", "(A)", {all}), Outcome::Done);  // A takes the variable's length
  EXPECT_EQ(all, "ab   ");

  std::string narrow = std::string(3, '?');
  EXPECT_EQ(read_layout("abcdef", "(A6)", {narrow}), Outcome::Done);  // wider field: rightmost
  EXPECT_EQ(narrow, "def");

  std::string a(2, ' '), b(2, ' ');
  std::int32_t n = 0;
  // T3 moves to AB and 2X passes over yy. The variable a is given twice: it gets xx first and CD
  // from the later field, which is the value that stays.
  EXPECT_EQ(read_layout("xxAByyCD 12", "(A2,T3,A2,2X,A2,1x,I2)", {a, b, a, n}), Outcome::Done);
  EXPECT_EQ(b, "AB");
  EXPECT_EQ(a, "CD");
  EXPECT_EQ(n, 12);

  EXPECT_EQ(read_layout("anything", "(A7)", {}), Outcome::Done);  // no variables: nothing taken
  std::int32_t i = 0;
  // A variable of the wrong type is a mistake in the call and not in the data, so it throws
  // instead of returning an outcome.
  EXPECT_THROW(read_layout("1", "(A1)", {i}), std::invalid_argument);
}

}  // namespace
}  // namespace x2q
