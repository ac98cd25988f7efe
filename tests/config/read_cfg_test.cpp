#include "config/read_cfg.hpp"

#include <gtest/gtest.h>

#include "support/expect_throw.hpp"
#include "support/run_text.hpp"
#include "support/stdout_of.hpp"
#include "support/test_dirs.hpp"

namespace {

using x2q::OpenMode;
using x2q::TextFile;

TEST(ReadCfg, HeaderSettingsAndValuesOnlyTheirReadersNeed) {
  x2qtest::TempCwd tmp;
  std::vector<std::string> lines = x2qtest::default_header();
  lines[1] = " many";  // the number of temperatures
  lines[4] = " one";   // the number of pressures
  lines[3] = " TOR";
  lines.push_back(" 1 w.log WELL");
  x2qtest::write_file("sorvantelic.cfg", x2qtest::crlf(lines));
  TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
  const x2q::RunSettings s = x2q::read_cfg_header(cfg, x2q::HeaderReader::Every);
  EXPECT_EQ(s.eunit, "KCAL");
  EXPECT_EQ(s.punit, "TOR ");
  // (A72) keeps the leading blank and the first 71 characters written.
  EXPECT_EQ(s.templist, " " + x2qtest::pad("298", 71));
  EXPECT_EQ(s.grainline, " " + x2qtest::pad("10    400     900     50000", 71));
  s.need(1);
  s.need(4);
  EXPECT_THROW_AT(s.need(2), x2q::IoFailure, "bad value in 'sorvantelic.cfg' line 2: 'many'", 2);
  EXPECT_THROW_AT(s.need(5), x2q::IoFailure, "bad value in 'sorvantelic.cfg' line 5: 'one'", 5);
  // The entries follow the seventh line whatever the header held.
  x2q::CfgEntry e;
  ASSERT_TRUE(x2q::read_cfg_entry(cfg, e));
  EXPECT_EQ(e.index, 1);
  EXPECT_EQ(std::string(x2q::trimmed(e.name)), "w.log");
  EXPECT_EQ(e.type, "WELL");
  EXPECT_FALSE(x2q::read_cfg_entry(cfg, e));
}

TEST(ReadCfg, ShortHeaderFailsAtOnceAndBadEntriesStop) {
  x2qtest::TempCwd tmp;
  std::vector<std::string> lines = x2qtest::default_header();
  lines.pop_back();
  x2qtest::write_file("short.cfg", x2qtest::crlf(lines));
  TextFile cfg("short.cfg", OpenMode::MustExist);
  EXPECT_THROW_AT(x2q::read_cfg_header(cfg, x2q::HeaderReader::Lookup), x2q::IoFailure,
                  "end of file reading 'short.cfg' (line 7)", 7);

  lines = x2qtest::default_header();
  lines.push_back(" x w.log WELL");
  x2qtest::write_file("sorvantelic.cfg", x2qtest::crlf(lines));
  TextFile bad("sorvantelic.cfg", OpenMode::MustExist);
  (void)x2q::read_cfg_header(bad, x2q::HeaderReader::Batch);
  x2q::CfgEntry e;
  EXPECT_EQ(x2q::try_read_cfg_entry(bad, e), x2q::Outcome::BadValue);
  bad.rewind();
  (void)x2q::read_cfg_header(bad, x2q::HeaderReader::Batch);
  EXPECT_EQ(x2qtest::stdout_of_stop([&] { x2q::read_cfg_entry(bad, e); }, "STOP"),
            " Error reading sorvantelic.cfg file.\n");
}

}  // namespace

namespace {

// Each reader takes the header's seven lines one each, a line it does not use
// with a read of no items, so an empty line moves only the free-form reads
// that pass over it. With line 5 (the count of pressures) empty, the lookup
// and the batch still find the entry on line 8; the template's read of line 5
// runs on to line 6, and its lists move with it.
TEST(ReadCfg, EachReaderConsumesItsOwnLines) {
  x2qtest::TempCwd tmp;
  x2qtest::write_file("sorvantelic.cfg", x2qtest::crlf({" KCAL", "           1", " 298", " BAR ", "", " 2",
                                                        " 10    400     900     50000", " 1 w.log WELL"}));
  struct Case {
    x2q::HeaderReader reader;
    std::array<long, 7> taken_from;
    std::string grainline;  // trimmed
    bool entry_follows;     // the entry on line 8 is the next read
  };
  const std::vector<Case> cases = {
      {x2q::HeaderReader::Lookup, {0, 0, 0, 0, 0, 0, 0}, "", true},
      {x2q::HeaderReader::Batch, {1, 2, 3, 4, 0, 0, 7}, " 10    400     900     50000", true},
      {x2q::HeaderReader::Template, {1, 0, 0, 4, 6, 7, 8}, " 1 w.log WELL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reader));
    TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
    const x2q::RunSettings s = x2q::read_cfg_header(cfg, c.reader);
    EXPECT_EQ(s.taken_from, c.taken_from);
    EXPECT_EQ(std::string(x2q::trimmed(s.grainline)), c.grainline);
    x2q::CfgEntry e;
    EXPECT_EQ(x2q::try_read_cfg_entry(cfg, e) == x2q::Outcome::Done, c.entry_follows);
  }
  // A file that ends within the header: every reader, at the line where its reads run out.
  x2qtest::write_file("short.cfg", x2qtest::crlf({" KCAL", "", " 298", " BAR ", "", " 1", " 10 400 900 50000"}));
  for (x2q::HeaderReader r : {x2q::HeaderReader::Lookup, x2q::HeaderReader::Batch}) {
    TextFile cfg("short.cfg", OpenMode::MustExist);
    if (r == x2q::HeaderReader::Lookup)
      EXPECT_NO_THROW((void)x2q::read_cfg_header(cfg, r));
    else
      EXPECT_THROW_AT(x2q::read_cfg_header(cfg, r), x2q::IoFailure, "end of file reading 'short.cfg' (line 8)", 8);
  }
}

}  // namespace
