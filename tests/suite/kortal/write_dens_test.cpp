// The .dens table's row lines against the C library's printf, the format the
// table is defined by, over values where the two could part: ties, carries into
// the next power of ten, the ends of the double range, and the non-finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kortal.hpp"

namespace {

std::string printf_row(const kortal::DensRow& r) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%6d  %14.4f  %18.10E  %18.10E\r\n", r.index, r.energy, r.rho, r.w);
  return buf;
}

// The row lines of a table, which follow the column titles.
std::string rows_of(const std::vector<kortal::DensRow>& rows) {
  kortal::KortalInput in;
  const std::string text = kortal::format_dens(in, rows);
  const std::string head = "I  E(cm-1)  rho  W\r\n";
  return text.substr(text.find(head) + head.size());
}

TEST(WriteDens, RowLinesAreWhatPrintfWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      1.0,
                                      0.5,
                                      0.00005,  // a tie at the fourth decimal, as the binary value has it
                                      0.125,    // an exact tie
                                      2.5e-5,
                                      9.99999999995e10,  // rounds up into the next power of ten
                                      9.9999999999949e10,
                                      99999.99995,
                                      123456.78905,
                                      1.0e100,
                                      3.0e-310,  // subnormal
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::min(),
                                      -1.5e-7,
                                      -98765.4321,
                                      inf,
                                      -inf,
                                      std::nan("")};
  std::vector<kortal::DensRow> rows;
  int i = 0;
  for (double e : values)
    for (double v : values) rows.push_back({++i, e, v, -v});
  // And counts as a table has them: a range of magnitudes with every digit in play.
  std::mt19937_64 rng(20261224);
  std::uniform_real_distribution<double> digits(1.0, 10.0);
  std::uniform_int_distribution<int> power(-20, 120);
  for (int k = 0; k < 2000; ++k)
    rows.push_back({k % 1000000, digits(rng) * std::pow(10.0, power(rng) % 6), digits(rng) * std::pow(10.0, power(rng)),
                    digits(rng) * std::pow(10.0, power(rng))});
  rows.push_back({-12345, 1.0, 1.0, 1.0});
  rows.push_back({1234567, 1.0, 1.0, 1.0});

  std::istringstream got(rows_of(rows));
  for (const kortal::DensRow& r : rows) {
    std::string line;
    ASSERT_TRUE(std::getline(got, line)) << "row " << r.index;
    EXPECT_EQ(line + "\n", printf_row(r)) << "row " << r.index;
  }
}

}  // namespace
