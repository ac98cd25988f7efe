// The kortal program end to end: reading kortal.dat as written and as edited by
// hand, the .dens table, and the messages for malformed input.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_dirs.hpp"

namespace {

namespace fs = std::filesystem;
using x2qtest::crlf;

std::string kortal_bin() { return (x2qtest::bin_dir() / "kortal").string(); }

std::string pad(std::string s, size_t n) {
  s.resize(std::max(n, s.size()), ' ');
  return s;
}

// kortal.dat as the writer makes it, for three vibrations, a K-rotor and a
// 2-D rotor line that the count leaves out.
std::vector<std::string> written(const std::string& grainline = "10    400     500     50000") {
  return {" Title",
          " h2o",
          "   4  0   HAR   AMUA",
          " " + pad(grainline, 72),
          "  1   vib      595.1234  0.0    1",
          "  2   vib      657.0500  0.0    1",
          "  3   vib      755.9000  0.0    1",
          "  4   qrot    0.6143      1.0    1      ! K-rotor",
          "  5   rot    12.5000      1.0    2      ! 2D adiabatic rotor",
          ""};
}

struct Dens {
  std::vector<std::string> header;  // lines up to the column titles
  std::vector<std::vector<double>> rows;
};

Dens read_dens(const std::string& bytes) {
  Dens d;
  std::istringstream in(bytes);
  bool table = false;
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line without CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!table) {
      d.header.push_back(line);
      table = line == "I  E(cm-1)  rho  W";
      continue;
    }
    std::istringstream f(line);
    std::vector<double> v;
    for (double x; f >> x;) v.push_back(x);
    EXPECT_EQ(v.size(), 4u) << line;
    d.rows.push_back(v);
  }
  EXPECT_TRUE(table) << "no column-title line";
  return d;
}

Dens run_on(const std::vector<std::string>& lines) {
  x2qtest::write_file("kortal.dat", crlf(lines));
  auto r = x2qtest::run_program({kortal_bin()});
  EXPECT_EQ(r.status, 0) << r.err;
  if (r.status != 0) return {};
  return read_dens(x2qtest::read_file("h2o.dens"));
}

TEST(KortalRun, WritesTheDensTableOnTheGrainThenEvenlyToEmax2) {
  x2qtest::TempCwd cwd;
  x2qtest::write_file("kortal.dat", crlf(written()));
  auto r = x2qtest::run_program({kortal_bin()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("h2o"), std::string::npos);
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(fs::exists("h2o.dens"));
  Dens d = read_dens(x2qtest::read_file("h2o.dens"));

  ASSERT_EQ(d.rows.size(), 500u);
  for (size_t i = 0; i < d.rows.size(); ++i) {
    const double e = i < 400 ? 10.0 * i : 3990.0 + (i - 399) * 460.1;
    ASSERT_EQ(d.rows[i][0], i + 1.0);
    ASSERT_NEAR(d.rows[i][1], e, 1e-4) << "row " << i + 1;
    if (i > 0) {
      ASSERT_GE(d.rows[i][3], d.rows[i - 1][3]) << "W falls at row " << i + 1;
    }
  }
  // The K-rotor (B = 27.44 cm-1) puts two states on grain 3 and two on grain 11,
  // K = +-3 and +-4 on grains 25 and 44; the first vibration lands on grain 60.
  const struct {
    size_t row;
    double rho, w;
  } known[] = {{1, 0.1, 1}, {3, 0.0, 1}, {4, 0.2, 3}, {12, 0.2, 5}, {60, 0.0, 9}};
  for (const auto& k : known) {
    EXPECT_NEAR(d.rows[k.row - 1][2], k.rho, 1e-12) << "row " << k.row;
    EXPECT_NEAR(d.rows[k.row - 1][3], k.w, 1e-12) << "row " << k.row;
  }
  EXPECT_GT(d.rows.back()[3], d.rows[399][3]);
  // The header names the species and the degrees of freedom read (not the 2-D rotor).
  std::string header;
  for (const auto& l : d.header) header += l + "\n";
  EXPECT_NE(header.find("h2o"), std::string::npos);
  EXPECT_NE(header.find("Degrees of freedom read: 4"), std::string::npos);
  EXPECT_EQ(header.find("dimension 2"), std::string::npos) << header;
}

TEST(KortalRun, ReadsHandEditedInputAlike) {
  x2qtest::TempCwd cwd;
  const Dens reference = run_on(written("10  40  50  5000"));
  ASSERT_EQ(reference.rows.size(), 50u);
  const std::vector<std::vector<std::string>> variants = {
      // tabs, upper case, comments, blank lines, exponents, commas, no index, no trailing lines
      {"My own title", "  h2o  ", "4 0 har amua   ! four of them", "", "10,40,50,5.0D3", "! the vibrations",
       "1\tVIB\t595.1234\t0\t1", "2 vib 6.5705E2 0.0 1 ! bend", "", "3   Vib   755.9 0.00 +1",
       "QROT 0.6143 1 1   ! no index"},
      // a moment printed as 0.0000 adds only the ground level
      {" Title", " h2o", "   5  0   HAR   AMUA", " 10  40  50  5000", "  1   vib      595.1234  0.0    1",
       "  2   vib      657.0500  0.0    1", "  3   qrot    0.0000      1.0    1      ! K-rotor",
       "  4   vib      755.9000  0.0    1", "  5   qrot    0.6143      1.0    1      ! K-rotor"},
  };
  for (size_t v = 0; v < variants.size(); ++v) {
    SCOPED_TRACE("variant " + std::to_string(v));
    Dens d = run_on(variants[v]);
    ASSERT_EQ(d.rows.size(), reference.rows.size());
    for (size_t i = 0; i < d.rows.size(); ++i) EXPECT_EQ(d.rows[i], reference.rows[i]) << "row " << i + 1;
  }
}

TEST(KortalRun, MalformedInputNamesFileAndLine) {
  const struct {
    const char* what;
    size_t line;        // 1-based line of written() to replace (0: cut the file)
    const char* text;   // its replacement
    const char* where;  // expected in the message
    const char* detail;
  } cases[] = {
      {"unknown keyword", 6, "  2   vibr     657.0500  0.0    1", "kortal.dat, line 6", "vibr"},
      {"missing value", 7, "  3   vib      755.9000  0.0", "kortal.dat, line 7", "three values"},
      {"not a number", 5, "  1   vib      595.12x4  0.0    1", "kortal.dat, line 5", "595.12x4"},
      {"frequency below half a grain", 6, "  2   vib        4.9000  0.0    1", "kortal.dat, line 6", "4.9"},
      {"anharmonicity without a level", 5, "  1   vib      595.1234  -300.0    1", "kortal.dat, line 5", "-300"},
      {"degeneracy 0", 7, "  3   vib      755.9000  0.0    0", "kortal.dat, line 7", "degeneracy"},
      {"rotor dimension", 8, "  4   qrot    0.6143      1.0    3", "kortal.dat, line 8", "dimension"},
      {"negative moment", 8, "  4   qrot   -0.6143      1.0    1", "kortal.dat, line 8", "-0.6143"},
      {"zero symmetry", 8, "  4   qrot    0.6143      0.0    1", "kortal.dat, line 8", "symmetry"},
      {"short grain line", 4, " 10    400     500", "kortal.dat, line 4", "four grain values"},
      {"Isize below Imax1", 4, " 10    400     300     50000", "kortal.dat, line 4", "Imax1"},
      {"bad count", 3, "   x  0   HAR   AMUA", "kortal.dat, line 3", "\"x\""},
      {"count beyond the lines", 3, "   9  0   HAR   AMUA", "kortal.dat, line 11", "degree of freedom 6 of 9"},
      {"file ends early", 0, "", "kortal.dat, line 7", "degree of freedom 3 of 4"},
      // The work a run may ask for is bounded (see kortal.hpp): grains, rows and
      // grains times oscillators, here the K-rotor's 1,350 levels to 5e7 cm-1.
      {"grains beyond the limit", 4, " 1    400     500     10000000", "kortal.dat, line 4", "limit of 10000000"},
      {"rows beyond the limit", 4, " 10    400  100001     50000", "kortal.dat, line 4", "limit of 100000"},
      {"work beyond the limit", 4, " 10    400     500     50000141.9567", "kortal.dat, line 3",
       "oscillator-grain steps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd cwd;
    auto lines = written();
    if (c.line == 0)
      lines.resize(6);
    else
      lines[c.line - 1] = c.text;
    x2qtest::write_file("kortal.dat", crlf(lines));
    auto r = x2qtest::run_program({kortal_bin()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.where), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.detail), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("h2o.dens"));
  }
}

TEST(KortalRun, FiveMillionGrainsOfVibrationsAreWithinTheLimits) {
  // The grain line a review found slow (14 s, 124 MB) is accepted for the
  // vibrations alone: the count is linear in grains.
  x2qtest::TempCwd cwd;
  auto lines = written(" 10    400     500     50000141.9567");
  lines[2] = "   3  0   HAR   AMUA";
  Dens d = run_on(lines);
  ASSERT_EQ(d.rows.size(), 500u);
  EXPECT_NEAR(d.rows.back()[1], 50000141.9567, 1e-3);
  EXPECT_GT(d.rows.back()[3], d.rows[399][3]);
}

TEST(KortalRun, ATableThatFoldsAClassicalRotorOverTooManyGrainsIsBadInput) {
  // 100,000 rows, each folding the rotor over up to two million grains.
  x2qtest::TempCwd cwd;
  auto lines = written(" 1    400  100000   2000000");
  lines[7] = "  4   rot     0.6143      1.0    1";
  x2qtest::write_file("kortal.dat", crlf(lines));
  auto r = x2qtest::run_program({kortal_bin()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("kortal.dat, line 3: the count asks for"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("h2o.dens"));
}

TEST(KortalRun, MissingInputFile) {
  x2qtest::TempCwd cwd;
  auto r = x2qtest::run_program({kortal_bin()});
  EXPECT_EQ(r.status, 2);  // a file failure, as in pelvoran and vimbre
  EXPECT_NE(r.err.find("kortal.dat"), std::string::npos) << r.err;
}

}  // namespace
