/*
 * Builds the copy commands for a species log and compares them as command text and as separate
 * source and target names. The number selects which file is copied, the log name supplies the base
 * of the target, and the single flag alters just the blanks in the text. Nothing is executed, so
 * the tests need no files on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/runsettings.hpp"
#include "textio/fixedtext.hpp"

using namespace x2q;

namespace {
std::string cmdline(int number, const std::string& file, bool single) {
  return std::string(trimmed(copycommand(number, "cp   ", species_name(file), single).text));
}
}  // namespace

TEST(SpeciesCopy, CommandsForCh4InBothModes) {
  struct Case {
    int number;
    bool single;
    const char* text;
    const char* source;
    const char* target;
  };
  const Case cases[] = {
      {3, false, "cp    pelvoran.dat ch4.coords", "pelvoran.dat", "ch4.coords"},
      {4, false, "cp    pelvoran.out ch4.coords.out", "pelvoran.out", "ch4.coords.out"},
      {6, false, "cp    kortal.dat ch4.vibs", "kortal.dat", "ch4.vibs"},
      {8, false, "cp    vimbre.dat ch4.therm", "vimbre.dat", "ch4.therm"},
      {9, false, "cp    vimbre.out ch4.therm.out", "vimbre.out", "ch4.therm.out"},
      {3, true, "cp   pelvoran.dat ch4.coords", "pelvoran.dat", "ch4.coords"},
      {4, true, "cp   pelvoran.out ch4.coords.out", "pelvoran.out", "ch4.coords.out"},
      {6, true, "cp    kortal.dat ch4.vibs", "kortal.dat", "ch4.vibs"},
      {8, true, "cp    vimbre.dat ch4.therm", "vimbre.dat", "ch4.therm"},
      {9, true, "cp    vimbre.out ch4.therm.out", "vimbre.out", "ch4.therm.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.single ? " single" : " batch"));
    const HostCommand cmd = copycommand(c.number, "cp   ", species_name("ch4.log"), c.single);
    EXPECT_EQ(cmd.kind, HostCommand::Copy);
    // The text is blank-padded to 72 columns. Numbers 3 and 4 have one blank fewer in single mode,
    // so spacing counts here.
    EXPECT_EQ(cmd.text, fixed(c.text, 72));
    EXPECT_EQ(cmd.source, c.source);
    EXPECT_EQ(cmd.target, c.target);
  }
}

TEST(SpeciesCopy, ThermCopiesUseNamePrefixOthersTrimmedBaseName) {
  // The character before the four-character ending is a blank.
  const std::string name = fixed("ab .log", 72);
  // The vibs target drops the blank left before the ending, while the therm targets keep it.
  EXPECT_EQ(copycommand(6, "cp   ", name, false).target, "ab.vibs");
  EXPECT_EQ(copycommand(8, "cp   ", name, false).target, "ab .therm");
  EXPECT_EQ(copycommand(9, "cp   ", name, false).target, "ab .therm.out");
}

TEST(SpeciesCopy, LongBaseNamesAreNeverCut) {
  const std::string b42(42, 'a');
  // Exactly full: 19 columns up to the target, 42 for the base and 11 for .coords.out make 72.
  EXPECT_EQ(copycommand(4, "cp   ", species_name(b42 + ".log"), false).text.size(), 72u);
  EXPECT_EQ(cmdline(4, b42 + ".log", false), "cp    pelvoran.out " + b42 + ".coords.out");

  // At 46 characters a cut command 4 would name the .coords copy.
  const std::string b46(46, 'b');
  for (int number : {3, 4, 6, 8, 9}) {
    const HostCommand cmd = copycommand(number, "cp   ", species_name(b46 + ".log"), false);
    EXPECT_EQ(cmd.target.substr(0, 46), b46);
    // The shortest ending, .vibs, has five characters.
    EXPECT_GE(cmd.target.size(), 46u + 5);
  }
  // After 19 + 46 columns only 7 of 72 remain, just enough for .coords.
  EXPECT_EQ(copycommand(4, "cp   ", species_name(b46 + ".log"), false).target, b46 + ".coords.out");
  const std::string b80(80, 'c');
  EXPECT_EQ(copycommand(9, "cp   ", species_name(b80 + ".log"), true).target, b80 + ".therm.out");
}

TEST(SpeciesCopy, ShortNameGivesEmptyBaseName) {
  // Four characters come off whatever they are, so a name of four or fewer leaves no base.
  EXPECT_EQ(copycommand(8, "cp   ", species_name(".log"), false).target, ".therm");
  EXPECT_EQ(copycommand(3, "cp   ", species_name("ab"), false).target, ".coords");
}
