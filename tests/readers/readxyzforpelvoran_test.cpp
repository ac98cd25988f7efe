#include "readers/readxyzforpelvoran.hpp"

#include <gtest/gtest.h>

#include "readers/fixturelog.hpp"
#include "support/testdirs.hpp"
#include "textio/failure.hpp"
#include "textio/textfile.hpp"

namespace {

using x2q::AtomTable;
using x2q::OpenMode;
using x2q::TextFile;
using x2qtest::Lines;
using x2qtest::Orientation;

const std::vector<x2qtest::FixtureAtom> kWater = {
    {8, 0.0, 0.0, 0.119262}, {1, 0.0, 0.763239, -0.477047}, {1, 0.0, -0.763239, -0.477047}};

AtomTable read_table(const Lines& log, std::string* line_after = nullptr) {
  x2qtest::write_file("g.log", x2qtest::lf(log));
  TextFile file("g.log", OpenMode::MustExist);
  AtomTable atoms;
  atoms.natom = 42;  // a used table is reset
  atoms.atnum = {7};
  x2q::readxyzforpelvoran(file, atoms);
  if (line_after) file.read_line(*line_after);
  return atoms;
}

TEST(Readxyzforpelvoran, FirstTableOfAnyOrientationWins) {
  const std::vector<x2qtest::FixtureAtom> shifted = {{6, 1.5, -2.25, 3.125}};
  for (Orientation first : {Orientation::Input, Orientation::Standard, Orientation::ZMatrix}) {
    x2qtest::TempCwd tmp;
    Lines log = {" Charge =  0 Multiplicity = 1"};
    x2qtest::append(log, x2qtest::orientation_table(first, kWater));
    x2qtest::append(log, x2qtest::orientation_table(Orientation::Standard, shifted));
    std::string after;
    const AtomTable t = read_table(log, &after);
    ASSERT_EQ(t.natom, 3);
    EXPECT_EQ(t.atnum, (std::vector<int>{8, 1, 1}));
    EXPECT_EQ(t.xcoord, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(t.ycoord, (std::vector<double>{0.0, 0.763239, -0.763239}));
    EXPECT_EQ(t.zcoord, (std::vector<double>{0.119262, -0.477047, -0.477047}));
    // The read stops right after the dash line that ends the table.
    EXPECT_EQ(after.rfind(" Rotational constants", 0), 0u) << after;
  }
}

TEST(Readxyzforpelvoran, DummyCentresAreLeftOut) {
  x2qtest::TempCwd tmp;
  Lines log = x2qtest::orientation_table(
      Orientation::Input, {{6, 0, 0, 0}, {0, 1, 1, 1}, {1, 0, 0, 1.09}, {-1, 2, 2, 2}, {1, 0, 1.03, -0.36}});
  const AtomTable t = read_table(log);
  EXPECT_EQ(t.natom, 3);
  EXPECT_EQ(t.atnum, (std::vector<int>{6, 1, 1}));
  EXPECT_EQ(t.zcoord, (std::vector<double>{0.0, 1.09, -0.36}));
}

TEST(Readxyzforpelvoran, HeaderKeysMatchExactly) {
  x2qtest::TempCwd tmp;
  Lines log;
  for (const char* near_miss : {"                        Standard orientation:",  // one blank fewer
                                "                          Standard orientation:",  // one more
                                "                         Input orientation:  ",
                                "                         standard orientation:"}) {
    Lines t = x2qtest::orientation_table(Orientation::Standard, {{2, 9, 9, 9}});
    t[0] = near_miss;
    x2qtest::append(log, t);
  }
  // A longer dash line still ends the table.
  Lines good = x2qtest::orientation_table(Orientation::Input, kWater);
  good[good.size() - 2] += "------";
  x2qtest::append(log, good);
  const AtomTable t = read_table(log);
  EXPECT_EQ(t.atnum, (std::vector<int>{8, 1, 1}));
}

TEST(Readxyzforpelvoran, UnreadableTablesAreIoFailures) {
  const Lines table = x2qtest::orientation_table(Orientation::Standard, kWater);
  struct Case {
    const char* what;
    Lines log;
  };
  Lines no_type = table;
  no_type[5] = "      1          8        0.000000    0.000000    0.119262";
  const std::vector<Case> cases = {
      {"no orientation table", {" Charge =  0 Multiplicity = 1", " Stoichiometry    H2O"}},
      {"the file ends in the heading", Lines(table.begin(), table.begin() + 3)},
      {"the file ends after an atom line", Lines(table.begin(), table.begin() + 7)},
      {"an atom line without the atomic-type column", no_type},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd tmp;
    try {
      read_table(c.log);
      ADD_FAILURE() << "no failure";
    } catch (const x2q::IoFailure& e) {
      EXPECT_EQ(e.file(), "g.log");
      EXPECT_NE(std::string(e.what()).find("g.log"), std::string::npos) << e.what();
    }
  }
}

TEST(Readxyzforpelvoran, MoreThan900AtomsStopsNamingFileAndLimit) {
  std::vector<x2qtest::FixtureAtom> atoms(900, {1, 0.5, 0.5, 0.5});
  {
    x2qtest::TempCwd tmp;
    EXPECT_EQ(read_table(x2qtest::orientation_table(Orientation::Input, atoms)).natom, 900);
  }
  atoms.push_back({1, 0.0, 0.0, 0.0});
  x2qtest::TempCwd tmp;
  const std::string out = x2qtest::stdout_of_stop(
      [&] { read_table(x2qtest::orientation_table(Orientation::Input, atoms)); });
  EXPECT_NE(out.find("900"), std::string::npos) << out;
  EXPECT_NE(out.find("g.log"), std::string::npos) << out;
}

}  // namespace
