// The Gaussian reader's parts read one pass over the log side by side: a part
// whose free-form read runs on over the following lines takes them from
// none of the others.
#include "readers/gaussian/read_gaussian.hpp"

#include <gtest/gtest.h>

#include "readers/fixture_log.hpp"
#include "support/test_dirs.hpp"

namespace {

using x2qtest::Lines;
using x2qtest::Orientation;

TEST(ReadGaussian, AFreeFormReadOverLaterLinesHidesThemFromNoOtherPart) {
  const std::vector<x2qtest::FixtureAtom> input = {{1, 0, 0, 0}, {9, 0, 0, 0.92}};
  const std::vector<x2qtest::FixtureAtom> standard = {{1, 0, 0, -0.87}, {9, 0, 0, 0.05}};
  struct Case {
    Lines charge;  // what stands before the first orientation table
    Lines after_table;
    int mult;
  };
  const Case cases[] = {
      // The multiplicity on the next line: the read takes it from there.
      {{" Charge =  0 Multiplicity =", "   2"}, {}, 2},
      // The read takes the table's heading for the multiplicity, and fails:
      // the search for a charge line goes on after the heading, while the
      // geometry is still read from the table it opens.
      {{" Charge =  0 Multiplicity ="}, {x2qtest::charge_line(3)}, 3},
  };
  for (const Case& c : cases) {
    Lines log = {" Entering Gaussian System, Link 0=g16"};
    x2qtest::append(log, c.charge);
    x2qtest::append(log, x2qtest::orientation_table(Orientation::Input, input));
    x2qtest::append(log, c.after_table);
    log.push_back(x2qtest::stoich_line("FH"));
    x2qtest::append(log, x2qtest::orientation_table(Orientation::Standard, standard));
    x2qtest::append(log, x2qtest::frequency_block({4100.0}));
    x2qtest::append(log, x2qtest::thermochemistry(1, -100.4));
    x2qtest::write_file("hf.log", x2qtest::lf(log));
    // Read from the file and from lines at hand, the same.
    for (const x2q::Species& sp :
         {x2q::read_gaussian("hf.log"), x2q::read_gaussian(x2q::LogText::of_lines("hf.log", log))}) {
      EXPECT_FALSE(sp.data_complaint);
      EXPECT_FALSE(sp.geometry_complaint);
      EXPECT_EQ(sp.mult, c.mult);
      EXPECT_EQ(sp.stoich, "FH");
      ASSERT_EQ(sp.atoms.size(), 2u);
      EXPECT_EQ(sp.atoms[1].z, 0.92);  // the first table, the input orientation
      EXPECT_EQ(sp.freqs, std::vector<double>{4100.0});
      EXPECT_DOUBLE_EQ(sp.ezpe, -100.4);
    }
  }
}

}  // namespace
