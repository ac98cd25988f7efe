// Which geometry the Gaussian reader takes after an optimisation, whichever
// criterion completed it.
#include "readers/gaussian/checkfreqlog.hpp"

#include <gtest/gtest.h>

#include "readers/fixture_log.hpp"
#include "readers/gaussian/read_gaussian.hpp"

namespace {

using x2qtest::Lines;
using x2qtest::Orientation;

TEST(Checkfreqlog, LinesThatCompleteAnOptimisation) {
  const std::pair<const char*, bool> cases[] = {
      {" Optimization completed.", true},        {" Optimization completed on the basis of negligible forces.", true},
      {"\t Optimization completed.  ", true},    {" Optimization completed", false},  // cut: no criterion
      {" Optimization stopped.", false},         {" Optimization completed, but", false},
      {"    -- Stationary point found.", false},
  };
  for (const auto& [line, completes] : cases) EXPECT_EQ(x2q::completes_optimization(line), completes) << line;
}

// The geometry after the completion on negligible forces is the one the
// frequencies belong to, not the input one before it.
TEST(Checkfreqlog, CompletionOnNegligibleForcesBringsTheOptimisedGeometry) {
  const std::vector<x2qtest::FixtureAtom> start = {{1, 0, 0, 0}, {1, 0, 0, 0.80}};
  const std::vector<x2qtest::FixtureAtom> done = {{1, 0, 0, 0}, {1, 0, 0, 0.74}};
  Lines log = {x2qtest::charge_line(1)};
  x2qtest::append(log, x2qtest::orientation_table(Orientation::Input, start));
  log.push_back(" Optimization completed on the basis of negligible forces.");
  log.push_back("    -- Stationary point found.");
  x2qtest::append(log, x2qtest::orientation_table(Orientation::Standard, done));
  log.push_back(x2qtest::stoich_line("H2"));
  x2qtest::append(log, x2qtest::frequency_block({4400.0}));
  x2qtest::append(log, x2qtest::thermochemistry(2, -1.17));
  const x2q::Species sp = x2q::read_gaussian(x2q::LogText::of_lines("h2.log", log));
  EXPECT_FALSE(sp.geometry_complaint);
  ASSERT_EQ(sp.atoms.size(), 2u);
  EXPECT_DOUBLE_EQ(sp.atoms[1].z, 0.74);
}

}  // namespace
