#include "readers/gaussian/readxyzforpelvoran.hpp"

#include <gtest/gtest.h>

#include "readers/fixture_log.hpp"
#include "support/expect_throw.hpp"
#include "textio/failure.hpp"

namespace {

using x2q::Atom;
using x2qtest::Lines;
using x2qtest::Orientation;

const std::vector<x2qtest::FixtureAtom> kWater = {
    {8, 0.0, 0.0, 0.119262}, {1, 0.0, 0.763239, -0.477047}, {1, 0.0, -0.763239, -0.477047}};

std::vector<Atom> read_table(const Lines& log, std::string* line_after = nullptr) {
  const x2q::LogText text = x2q::LogText::of_lines("g.log", log);
  x2q::LogCursor cur(text);
  std::vector<Atom> atoms = {{7, 1, 1, 1}};  // a used table is emptied first
  x2q::readxyzforpelvoran(cur, atoms);
  if (line_after && cur.next()) *line_after = std::string(cur.line());
  return atoms;
}

std::vector<int> atnums(const std::vector<Atom>& t) {
  std::vector<int> v;
  for (const Atom& a : t) v.push_back(a.atnum);
  return v;
}

TEST(Readxyzforpelvoran, FirstTableOfAnyOrientationWins) {
  const std::vector<x2qtest::FixtureAtom> shifted = {{6, 1.5, -2.25, 3.125}};
  for (Orientation first : {Orientation::Input, Orientation::Standard, Orientation::ZMatrix}) {
    Lines log = {" Charge =  0 Multiplicity = 1"};
    x2qtest::append(log, x2qtest::orientation_table(first, kWater));
    x2qtest::append(log, x2qtest::orientation_table(Orientation::Standard, shifted));
    std::string after;
    const std::vector<Atom> t = read_table(log, &after);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(atnums(t), (std::vector<int>{8, 1, 1}));
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(t[i].x, kWater[i].x);
      EXPECT_EQ(t[i].y, kWater[i].y);
      EXPECT_EQ(t[i].z, kWater[i].z);
    }
    // The read stops right after the dash line that ends the table.
    EXPECT_EQ(after.rfind(" Rotational constants", 0), 0u) << after;
  }
}

TEST(Readxyzforpelvoran, DummyCentresAreLeftOut) {
  Lines log = x2qtest::orientation_table(
      Orientation::Input, {{6, 0, 0, 0}, {0, 1, 1, 1}, {1, 0, 0, 1.09}, {-1, 2, 2, 2}, {1, 0, 1.03, -0.36}});
  const std::vector<Atom> t = read_table(log);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(atnums(t), (std::vector<int>{6, 1, 1}));
  EXPECT_EQ(t[1].z, 1.09);
  EXPECT_EQ(t[2].z, -0.36);
}

TEST(Readxyzforpelvoran, HeaderKeysMatchExactly) {
  Lines log;
  for (const char* near_miss :
       {"                        Standard orientation:",    // one blank fewer
        "                          Standard orientation:",  // one more
        "                         Input orientation:  ", "                         standard orientation:"}) {
    Lines t = x2qtest::orientation_table(Orientation::Standard, {{2, 9, 9, 9}});
    t[0] = near_miss;
    x2qtest::append(log, t);
  }
  // A longer dash line still ends the table.
  Lines good = x2qtest::orientation_table(Orientation::Input, kWater);
  good[good.size() - 2] += "------";
  x2qtest::append(log, good);
  EXPECT_EQ(atnums(read_table(log)), (std::vector<int>{8, 1, 1}));
}

TEST(Readxyzforpelvoran, UnreadableTablesFailNamingFileReasonAndLine) {
  const Lines table = x2qtest::orientation_table(Orientation::Standard, kWater);
  struct Case {
    const char* what;
    Lines log;
    std::string message;  // the line has never been part of these messages
    long line;
  };
  Lines no_type = table;
  no_type[6] = "      2          1        0.000000    0.763239   -0.477047";
  const std::vector<Case> cases = {
      {"no orientation table",
       {" Charge =  0 Multiplicity = 1", " Stoichiometry    H2O"},
       "end of file before an orientation table in 'g.log'",
       2},
      {"the file ends in the heading", Lines(table.begin(), table.begin() + 3),
       "end of file in the heading of an orientation table in 'g.log'", 3},
      {"the file ends after an atom line", Lines(table.begin(), table.begin() + 7),
       "end of file in an orientation table in 'g.log'", 7},
      {"an atom line without the atomic-type column", no_type,
       "bad atom line '" + no_type[6] + "' in an orientation table in 'g.log'", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW_AT(read_table(c.log), x2q::IoFailure, c.message, c.line);
  }
}

TEST(Readxyzforpelvoran, MoreThan900AtomsStopsNamingFileAndLimit) {
  std::vector<x2qtest::FixtureAtom> atoms(900, {1, 0.5, 0.5, 0.5});
  EXPECT_EQ(read_table(x2qtest::orientation_table(Orientation::Input, atoms)).size(), 900u);
  atoms.push_back({1, 0.0, 0.0, 0.0});
  try {
    read_table(x2qtest::orientation_table(Orientation::Input, atoms));
    ADD_FAILURE() << "no stop";
  } catch (const x2q::ReaderStop& stop) {
    ASSERT_EQ(stop.lines.size(), 1u);
    EXPECT_EQ(stop.lines[0], "More than 900 atoms in an orientation table of file g.log");
  }
}

}  // namespace
