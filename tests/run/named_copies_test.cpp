#include "run/named_copies.hpp"

#include <gtest/gtest.h>

#include <string>

#include "run/entry_name.hpp"
#include "textio/fixed_text.hpp"

using namespace x2q;

namespace {
struct Expected {
  const char* source;
  const char* target;
  bool read_back;
};
void expect_copy(const HostCommand& cmd, const Expected& e) {
  EXPECT_EQ(cmd.kind, HostCommand::Copy);
  EXPECT_EQ(cmd.source, e.source);
  EXPECT_EQ(cmd.target, e.target);
  EXPECT_EQ(cmd.read_back, e.read_back) << e.target;
}
}  // namespace

TEST(SpeciesCopy, CopiesForCh4) {
  const SpeciesCopies c = species_copies(species_name("ch4.log"));
  expect_copy(c.coords, {"pelvoran.dat", "ch4.coords", false});
  // The two copies that later steps read back.
  expect_copy(c.coords_out, {"pelvoran.out", "ch4.coords.out", true});
  expect_copy(c.vibs, {"kortal.dat", "ch4.vibs", false});
  expect_copy(c.therm, {"vimbre.dat", "ch4.therm", true});
  expect_copy(c.therm_out, {"vimbre.out", "ch4.therm.out", false});
}

TEST(SpeciesCopy, ThermCopiesUseNamePrefixOthersTrimmedBaseName) {
  // The character before the four-character ending is a blank.
  const SpeciesCopies c = species_copies(fixed("ab .log", 72));
  EXPECT_EQ(c.coords.target, "ab.coords");
  EXPECT_EQ(c.vibs.target, "ab.vibs");
  EXPECT_EQ(c.therm.target, "ab .therm");
  EXPECT_EQ(c.therm_out.target, "ab .therm.out");
}

TEST(SpeciesCopy, LongBaseNamesAreNeverCut) {
  const std::string b46(46, 'b');
  EXPECT_EQ(species_copies(species_name(b46 + ".log")).coords_out.target, b46 + ".coords.out");
  const std::string b80(80, 'c');
  EXPECT_EQ(species_copies(species_name(b80 + ".log")).therm_out.target, b80 + ".therm.out");
}

TEST(SpeciesCopy, ShortNameGivesEmptyBaseName) {
  EXPECT_EQ(species_copies(species_name(".log")).therm.target, ".therm");
  EXPECT_EQ(species_copies(species_name("ab")).coords.target, ".coords");
}
