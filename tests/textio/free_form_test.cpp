#include "textio/free_form.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "textio/fixed_text.hpp"

namespace x2q {
namespace {

TEST(FreeWrite, Values) {
  struct Case {
    std::vector<Item> items;
    std::string out;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {{}, ""},
      {{5}, std::string(11, ' ') + "5"},
      {{-2147483647 - 1}, " -2147483648"},
      {{298.0}, "   298.00000000000000     "},
      {{-76.375}, "  -76.375000000000000     "},
      {{0.05}, "   5.0000000000000003E-002"},
      {{0.0}, "   0.0000000000000000     "},
      {{-0.0}, "  -0.0000000000000000     "},
      {{0.1}, "  0.10000000000000001     "},
      {{-0.1}, " -0.10000000000000001     "},
      {{0.5}, "  0.50000000000000000     "},
      {{1e16}, "   10000000000000000.     "},
      {{1e17}, "   1.0000000000000000E+017"},
      {{-1.5e-300}, "  -1.5000000000000001E-300"},
      {{5e-324}, "   4.9406564584124654E-324"},
      {{std::numeric_limits<double>::max()}, "   1.7976931348623157E+308"},
      {{inf}, std::string(18, ' ') + "Infinity"},
      {{std::string("Title")}, " Title"},
      {{std::string("ab"), std::string("cd")}, " abcd"},
      {{std::string("h2o"), std::string("  "), -76.375}, " h2o    -76.375000000000000     "},
      {{std::string("n="), 3, std::string("x")}, " n=           3 x"},
      {{1, 2}, "           1           2"},
      {{std::string(72, 'a')}, " " + std::string(72, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(write_free(c.items), c.out);
}

TEST(FreeRead, ValuesAndSeparators) {
  std::int32_t i = 0;
  std::string name = blanks(72), type = blanks(4);
  ASSERT_EQ(read_free_text("1   water.log   WELL", {i, name, type}), Outcome::Done);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(name, fixed("water.log", 72));
  EXPECT_EQ(type, "WELL");

  ASSERT_EQ(read_free_text("\t2,ts1.log ;WELLS/ignored", {i, name, type}), Outcome::Done);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(name, fixed("ts1.log", 72));
  EXPECT_EQ(type, "WELL");  // cut to the variable's length

  double a = 1, b = 2, c = 3;
  ASSERT_EQ(read_free_text("7,,9", {a, b, c}), Outcome::Done);  // null keeps b
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 9);
  // A comma at the start, or after the comma that ended a value, is a null.
  ASSERT_EQ(read_free_text(" , 5 , , 6", {a, b, c}), Outcome::Done);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 9);
  ASSERT_EQ(read_free_text("8 / 9 9", {a, b, c}), Outcome::Done);  // slash ends the read
  EXPECT_EQ(a, 8);
  EXPECT_EQ(b, 5);
  ASSERT_EQ(read_free_text("1;;2", {a, b, c}), Outcome::Done);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 2);
}

TEST(FreeRead, QuotedTexts) {
  std::string s = blanks(10), t = blanks(3);
  ASSERT_EQ(read_free_text("'it''s a, b' \"x\"\"y\"", {s, t}), Outcome::Done);
  EXPECT_EQ(s, "it's a, b ");
  EXPECT_EQ(t, "x\"y");
  ASSERT_EQ(read_free_text("'' z", {s, t}), Outcome::Done);
  EXPECT_EQ(s, blanks(10));
  EXPECT_EQ(t, "z  ");
  std::string bad;
  const std::vector<std::string> lines = {"'ab'cd"};
  std::size_t n = 0;
  auto src = [&](std::string& line) { return n < lines.size() ? (line = lines[n++], true) : false; };
  EXPECT_EQ(read_free(src, {s}, &bad), Outcome::BadValue);
  EXPECT_EQ(bad, "'ab'cd");
  double r = 0;
  EXPECT_EQ(read_free_text("'1.0'", {r}), Outcome::BadValue);
}

TEST(FreeRead, Numbers) {
  struct Case {
    const char* text;
    Outcome outcome;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case reals[] = {
      {"2.", Outcome::Done, 2.0},         {"-.5", Outcome::Done, -0.5},
      {"+3", Outcome::Done, 3.0},         {"1e3", Outcome::Done, 1e3},
      {"1D-3", Outcome::Done, 1e-3},      {"1.5+3", Outcome::Done, 1.5e3},
      {"2-1", Outcome::Done, 0.2},        {"inf", Outcome::Done, inf},
      {"-Infinity", Outcome::Done, -inf}, {"1e400", Outcome::Done, inf},
      {"0.1", Outcome::Done, 0.1},        {"1.7976931348623157e308", Outcome::Done, 1.7976931348623157e308},
      {"3*5", Outcome::BadValue, 0},      {"1.2.3", Outcome::BadValue, 0},
      {"e5", Outcome::BadValue, 0},       {"1e", Outcome::BadValue, 0},
      {"abc", Outcome::BadValue, 0},      {"NaN(1)", Outcome::BadValue, 0},
      {"1q5", Outcome::BadValue, 0},      {"-", Outcome::BadValue, 0},
      {"Infinit", Outcome::BadValue, 0},
  };
  for (const auto& c : reals) {
    double v = -7;
    EXPECT_EQ(read_free_text(c.text, {v}), c.outcome) << c.text;
    EXPECT_EQ(v, c.outcome == Outcome::Done ? c.value : -7) << c.text;
  }
  double nan = 0;
  EXPECT_EQ(read_free_text("NaN", {nan}), Outcome::Done);
  EXPECT_TRUE(std::isnan(nan));

  struct IntCase {
    const char* text;
    Outcome outcome;
    std::int32_t value;
  };
  const IntCase ints[] = {
      {"42", Outcome::Done, 42},
      {"-0042", Outcome::Done, -42},
      {"2147483647", Outcome::Done, 2147483647},
      {"-2147483648", Outcome::Done, -2147483647 - 1},
      {"2147483648", Outcome::BadValue, 0},
      {"-2147483649", Outcome::BadValue, 0},
      {"2.", Outcome::BadValue, 0},
      {"1e3", Outcome::BadValue, 0},
      {"3*5", Outcome::BadValue, 0},
      {"+", Outcome::BadValue, 0},
  };
  for (const auto& c : ints) {
    std::int32_t v = -7;
    EXPECT_EQ(read_free_text(c.text, {v}), c.outcome) << c.text;
    EXPECT_EQ(v, c.outcome == Outcome::Done ? c.value : -7) << c.text;
  }
}

// Lines given one at a time, counting how many the read took.
struct Lines {
  std::vector<std::string> lines;
  std::size_t taken = 0;
  LineSource source() {
    return [this](std::string& line) {
      if (taken >= lines.size()) return false;
      line = lines[taken++];
      return true;
    };
  }
};

TEST(FreeRead, SpansLinesAndTakesWholeLines) {
  Lines in{{"1.0  2.0", "", "   ", "3.0 4.0 5.0", "6.0"}};
  double a = 0, b = 0, c = 0;
  ASSERT_EQ(read_free(in.source(), {a, b, c}), Outcome::Done);
  EXPECT_EQ(c, 3.0);
  EXPECT_EQ(in.taken, 4u);  // the rest of the fourth line is skipped

  Lines none{{"x y", "z"}};
  ASSERT_EQ(read_free(none.source(), {}), Outcome::Done);
  EXPECT_EQ(none.taken, 1u);

  Lines quoted{{"'two", "lines' 5"}};
  std::string s = blanks(8);
  std::int32_t n = 0;
  ASSERT_EQ(read_free(quoted.source(), {s, n}), Outcome::Done);
  EXPECT_EQ(s, "twolines");
  EXPECT_EQ(n, 5);
}

TEST(FreeRead, EndOfFileAndBadValueKeepWhatWasRead) {
  Lines in{{"1 2"}};
  std::int32_t a = 0, b = 0, c = -1;
  EXPECT_EQ(read_free(in.source(), {a, b, c}), Outcome::EndOfFile);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, -1);

  Lines empty{{}};
  EXPECT_EQ(read_free(empty.source(), {}), Outcome::EndOfFile);

  std::string bad;
  Lines wrong{{"4 x.5 6"}};
  a = b = c = 0;
  EXPECT_EQ(read_free(wrong.source(), {a, b, c}, &bad), Outcome::BadValue);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(bad, "x.5");
}

}  // namespace
}  // namespace x2q
