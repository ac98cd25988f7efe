// Malformed inputs: a message naming the file and line on standard error, a
// non-zero exit, and no table left behind for the caller to copy.
#include <gtest/gtest.h>

#include <optional>

#include "support/test_dirs.hpp"
#include "vimbredat.hpp"

namespace {

using namespace vimbretest;

std::vector<std::string> written_lines() {
  std::string text = vimbre_dat(nh2());
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;  // 18 lines: 12 of header, 5 of degrees of freedom, one empty
}

TEST(VimbreInput, MalformedLinesAreNamed) {
  struct Case {
    int line;                         // 1-based line to replace
    std::optional<std::string> text;  // nothing: cut the file before that line
    const char* expected;             // in the message, right after "vimbre.dat"
    const char* detail;
  };
  const Case cases[] = {
      {1, " KCAL  TOR ", ", line 1:", "TOR"},
      {1, " KCAX  ATM ", ", line 1:", "KCAX"},
      {3, " -5", ", line 3:", "positive"},
      {3, " 298 310", ", line 3:", "more values"},
      {5, "none          nh2 *************", ", line 5:", "does not fit"},
      {5, "none          nh2      0.0.0", ", line 5:", "0.0.0"},
      {6, " C2X5", ", line 6:", "C2X5"},
      {6, " h2n", ", line 6:", "h2n"},
      {6, "", ", line 6:", "stoichiometry"},
      {10, "  0   1   1 ", ", line 10:", "symmetry number"},
      {12, "   5 'HAR'     GHZ", ", line 12:", "GHZ"},
      {13, "  1   hind     1543.1799  0.0    1", ", line 13:", "hind"},
      {13, "  1   vib         0.0000  0.0    1", ", line 13:", "frequency"},
      {13, "  1   vib     ************  0.0    1", ", line 13:", "does not fit"},
      {16, "  4   qrot    0.7117      1.0    3      ! K-rotor", ", line 16:", "dimension"},
      {16, "  4   qrot    0.7117      1.0", ", line 16:", "three numbers"},
      {12, "   4 'HAR'     AMUA", ", line 17:", "unexpected text"},
      {17, std::nullopt, ": the file ends after line 16", "degree-of-freedom"},
      {5, std::nullopt, ": the file ends after line 4", "species line"},
  };
  x2qtest::TempCwd cwd;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text.value_or("(end of file)"));
    auto lines = written_lines();
    if (c.text)
      lines.at(c.line - 1) = *c.text;
    else
      lines.resize(c.line - 1);
    // A table from an earlier species must not survive a failed run.
    x2qtest::write_file("vimbre.out", "T(K)  Cp  S  H(T)-H(0)\r\n 1 2 3 4\r\n");
    VimbreRun run = run_vimbre(x2qtest::crlf(lines));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("vimbre.dat") + c.expected), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.detail), std::string::npos) << run.err;
    EXPECT_TRUE(run.tables.empty()) << run.out;
  }
}

// What the converter may write for unusual species, and a second block added by hand.
TEST(VimbreInput, BlankNameAnnotatedFormulaAndSecondBlock) {
  x2qtest::TempCwd cwd;
  auto lines = written_lines();
  lines[4] = "none                      1.500000";  // a base name of blanks
  lines[5] = " H2N(1+";                             // an ion's formula after its suffix was cut
  std::vector<std::string> twice = lines;
  twice[3] = "           2";
  twice.pop_back();  // the empty line after the first block
  const std::size_t second = twice.size();
  for (std::size_t i = 4; i < lines.size(); ++i) twice.push_back(lines[i]);
  twice[second] = "none          nh2     -2.000000";
  VimbreRun one = run_vimbre(x2qtest::crlf(lines));
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(one.tables.size(), 1u);
  EXPECT_EQ(one.tables[0].relative_energy, 1.5);
  VimbreRun two = run_vimbre(x2qtest::crlf(twice));
  ASSERT_EQ(two.status, 0) << two.err;
  ASSERT_EQ(two.tables.size(), 2u);
  EXPECT_EQ(two.tables[1].relative_energy, -2.0);
  for (const auto& t : two.tables) {
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].s, one.tables[0].rows[0].s);
  }
}

TEST(VimbreInput, MissingInputIsNamed) {
  x2qtest::TempCwd cwd;
  auto r = x2qtest::run_program({(x2qtest::bin_dir() / "vimbre").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("vimbre.dat"), std::string::npos) << r.err;
}

}  // namespace
