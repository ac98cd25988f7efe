#include "writers/writefreq.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_dirs.hpp"
#include "textio/text_file.hpp"

namespace {

std::string block(const std::vector<double>& freqs, double k, double r2d) {
  std::ostringstream os;
  {
    x2q::TextFile out(os, "block.dat", "\r\n");
    x2q::writefreq(out, freqs, k, r2d);
    out.close();
  }
  return os.str();
}

TEST(Writefreq, BlockLines) {
  struct Case {
    const char* what;
    std::vector<double> freqs;
    double krotor, rotor2d;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"both rotors",
       {595.1234, 657.05, 755.9},
       0.6143,
       12.5,
       {"  1   vib       595.1234  0.0    1",  //
        "  2   vib       657.0500  0.0    1",  //
        "  3   vib       755.9000  0.0    1",  //
        "  4   qrot    0.6143      1.0    1      ! K-rotor",
        "  5   rot    12.5000      1.0    2      ! 2D adiabatic rotor",  //
        ""}},
      {"a single atom: vibrations only, and no empty line", {100.0}, 0.0, 0.0, {"  1   vib       100.0000  0.0    1"}},
      {"a linear species: the 2D rotor numbered on from the vibrations",
       {1637.9103},
       0.0,
       7.0,
       {"  1   vib      1637.9103  0.0    1", "  2   qrot    7.0000      1.0    2      ! 2D adiabatic rotor", ""}},
      {"a K-rotor alone", {}, 11.0, 0.0, {"  1   rot    11.0000      1.0    1      ! K-rotor"}},
      {"the keyword follows each rotor's own moment",
       {},
       10.9999,
       11.0,
       {"  1   qrot   10.9999      1.0    1      ! K-rotor",
        "  2   rot    11.0000      1.0    2      ! 2D adiabatic rotor", ""}},
      {"values too wide for their fields",
       {10000000.0, -42.5},
       100000.0,
       99999.99994,
       {"  1   vib   ************  0.0    1",  //
        "  2   vib       -42.5000  0.0    1",  //
        "  3   rot **********      1.0    1      ! K-rotor",
        "  4   rot 99999.9999      1.0    2      ! 2D adiabatic rotor", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(block(c.freqs, c.krotor, c.rotor2d), x2qtest::crlf(c.lines));
  }
  // No frequencies: the rotor lines are numbered from 1; nothing at all gives no line.
  EXPECT_EQ(block({}, 2.0, 0.0), x2qtest::crlf({"  1   qrot    2.0000      1.0    1      ! K-rotor"}));
  EXPECT_EQ(block({}, 0.0, 0.0), "");
}

}  // namespace
