// Gaussian's normal modes: counts and frequencies against the logs' own lines,
// the five-decimal blocks against the three-column ones of the same log, and
// the refusals of broken blocks.
#include "readers/gaussian/read_gaussian_modes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "analysis/test_geometry.hpp"
#include "diag/input_error.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> v;
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::string joined(const std::vector<std::string>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  std::string s;
  for (std::size_t i = from; i < std::min(to, v.size()); ++i) s += v[i] + "\n";
  return s;
}

std::vector<x2q::NormalMode> read_text(const std::string& text) {
  std::istringstream in(text);
  return x2q::read_gaussian_modes(in, "t.log");
}

// The numbers on the " Frequencies --" lines after the last section header.
std::vector<double> printed_frequencies(const std::vector<std::string>& log) {
  std::vector<double> f;
  for (const auto& l : log) {
    if (l.find("Harmonic frequencies (cm**-1)") != std::string::npos) f.clear();
    if (l.rfind(" Frequencies --", 0) != 0) continue;
    std::istringstream in(l.substr(15));
    for (double v; in >> v;) f.push_back(v);
  }
  return f;
}

TEST(GaussianModes, EveryFrequencyLogHasItsModesAndFrequencies) {
  GAUSSIAN_OR_SKIP();
  const auto logs = x2qtest::frequency_logs();
  ASSERT_FALSE(logs.empty());
  for (const auto& log : logs) {
    SCOPED_TRACE(log.filename().string());
    const auto n = x2qtest::last_orientation(log).size();
    ASSERT_GT(n, 0u);
    const bool linear = log.filename() == "o2.log";
    const std::size_t vib = n == 1 ? 0 : 3 * n - (linear ? 5 : 6);
    const auto modes = x2q::read_gaussian_modes(log.string());
    ASSERT_EQ(modes.size(), vib);
    const auto printed = printed_frequencies(lines_of(log));
    ASSERT_EQ(printed.size(), vib);
    for (std::size_t k = 0; k < vib; ++k) {
      EXPECT_EQ(modes[k].freq, printed[k]) << "mode " << k + 1;
      ASSERT_EQ(modes[k].disp.size(), 3 * n);
    }
  }
}

TEST(GaussianModes, Butadiene12AsPrinted) {
  GAUSSIAN_OR_SKIP();
  const auto modes = x2q::read_gaussian_modes((x2qtest::gaussian_dir() / "butadiene12.log").string());
  ASSERT_EQ(modes.size(), 24u);
  // Mode 1, atom 5: 0.35 -0.34 0.34; mode 24, atom 10: -0.36 0.11 -0.60.
  EXPECT_EQ(modes[0].freq, 167.6936);
  EXPECT_EQ(std::vector<double>(modes[0].disp.begin() + 12, modes[0].disp.begin() + 15),
            (std::vector<double>{0.35, -0.34, 0.34}));
  EXPECT_EQ(std::vector<double>(modes[23].disp.begin() + 27, modes[23].disp.end()),
            (std::vector<double>{-0.36, 0.11, -0.60}));
}

TEST(GaussianModes, HighPrecisionBlocksAreTakenAndAgreeWithTheThreeColumnOnes) {
  GAUSSIAN_OR_SKIP();
  // dvb.log (freq=hpmodes) and ts_h_c2h4.log (IOp 7/33=1) print each mode twice.
  for (const char* name : {"dvb.log", "ts_h_c2h4.log"}) {
    SCOPED_TRACE(name);
    const auto log = lines_of(x2qtest::gaussian_dir() / name);
    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].find("Harmonic frequencies (cm**-1)") != std::string::npos) headers.push_back(i);
    ASSERT_EQ(headers.size(), 2u);
    const auto hp = read_text(joined(log));
    // The same log without its five-column section.
    const auto std3 = read_text(joined(log, 0, headers[0]) + joined(log, headers[1]));
    ASSERT_EQ(hp.size(), std3.size());
    ASSERT_FALSE(hp.empty());
    bool finer = false;
    for (std::size_t k = 0; k < hp.size(); ++k) {
      EXPECT_EQ(hp[k].freq, std3[k].freq);
      ASSERT_EQ(hp[k].disp.size(), std3[k].disp.size());
      for (std::size_t i = 0; i < hp[k].disp.size(); ++i) {
        EXPECT_NEAR(hp[k].disp[i], std3[k].disp[i], 0.005 + 1e-9) << "mode " << k + 1 << " coordinate " << i + 1;
        finer = finer || std::fabs(hp[k].disp[i] * 100 - std::round(hp[k].disp[i] * 100)) > 1e-6;
      }
    }
    EXPECT_TRUE(finer) << "five-decimal displacements were not taken";
    // The five-column section alone reads the same.
    const auto hp_only = read_text(joined(log, headers[0], headers[1]));
    ASSERT_EQ(hp_only.size(), hp.size());
    EXPECT_EQ(hp_only.back().disp, hp.back().disp);
  }
}

// Two modes of a two-atom piece in the three-column layout, line numbers 1-12.
const std::vector<std::string> kSmall{
    " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering",  // 1
    "                      1                      2",                              // 2
    "                      A                      A",                              // 3
    " Frequencies --    100.0000               -200.5000",                         // 4
    " Red. masses --      1.1182                 3.0560",                          // 5
    "  Atom  AN      X      Y      Z        X      Y      Z",                      // 6
    "     1   6    -0.10   0.00   0.03     0.19  -0.11   0.00",                    // 7
    "     2   1     0.40  -0.50   0.60    -0.03   0.18  -0.70",                    // 8
    "                      3",                                                     // 9
    " Frequencies --    300.0000",                                                 // 10
    "  Atom  AN      X      Y      Z",                                             // 11
    "     1   6     0.01   0.02   0.03",                                           // 12
    "     2   1     0.04   0.05   0.06",                                           // 13
    "",                                                                            // 14
};

TEST(GaussianModes, ThreeColumnLayoutRowByRow) {
  const auto m = read_text(joined(kSmall));
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].freq, -200.5);
  EXPECT_EQ(m[0].disp, (std::vector<double>{-0.10, 0.00, 0.03, 0.40, -0.50, 0.60}));
  EXPECT_EQ(m[1].disp, (std::vector<double>{0.19, -0.11, 0.00, -0.03, 0.18, -0.70}));
  EXPECT_EQ(m[2].disp, (std::vector<double>{0.01, 0.02, 0.03, 0.04, 0.05, 0.06}));
  // With CR LF line ends, the same.
  std::string crlf;
  for (const auto& l : kSmall) crlf += l + "\r\n";
  EXPECT_EQ(read_text(crlf)[2].disp, m[2].disp);
  // No section, no modes; a section without vibrations (an atom), none either.
  EXPECT_TRUE(read_text(" SCF Done:  E(UB3LYP) =  -0.5\n").empty());
  EXPECT_TRUE(read_text(kSmall[0] + "\n\n - Thermochemistry -\n").empty());
}

TEST(GaussianModes, BrokenBlocksNameTheirLine) {
  struct Case {
    const char* what;
    std::size_t line;  // 1-based line replaced (0: none)
    const char* text;  // its replacement ("" drops the line)
    std::size_t cut;   // lines kept from the top (0: all)
    long error_line;
  };
  const Case cases[] = {
      {"a displacement that is not a number", 8, "     2   1     0.40  -0.50   x.60    -0.03   0.18  -0.70", 0, 8},
      {"a frequency that is not a number", 10, " Frequencies --    ********", 0, 10},
      {"a later block with an atom missing", 13, "", 0, 13},
      {"a later block with an atom more", 14, "     3   1     0.04   0.05   0.06", 0, 14},
      {"a later block whose atom changed element", 13, "     2   8     0.04   0.05   0.06", 0, 13},
      {"a block without its frequency line", 10, " Zero-point correction=", 0, 11},
      {"the end of the file inside a block", 0, "", 12, 12},
      {"a row with a value missing", 12, "     1   6     0.01   0.02", 0, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> v = kSmall;
    if (c.cut) v.resize(c.cut);
    if (c.line) {
      if (*c.text) {
        v[c.line - 1] = c.text;
      } else {
        v.erase(v.begin() + static_cast<long>(c.line) - 1);
      }
    }
    if (const auto e = x2qtest::caught<x2q::InputError>([&] { read_text(joined(v)); })) {
      EXPECT_EQ(e->file(), "t.log");
      EXPECT_EQ(e->line(), c.error_line) << e->what();
    }
  }
  EXPECT_THROW(x2q::read_gaussian_modes("/nonexistent/x.log"), x2q::InputError);
}

}  // namespace
