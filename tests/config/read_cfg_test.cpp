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
