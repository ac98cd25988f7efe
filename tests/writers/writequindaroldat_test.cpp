#include "writers/writequindaroldat.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "diag/notes.hpp"
#include "support/expect_throw.hpp"
#include "support/run_text.hpp"
#include "support/stdout_of.hpp"
#include "support/test_dirs.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace fs = std::filesystem;
using namespace x2q;
using x2qtest::crlf;
using x2qtest::read_file;
using x2qtest::write_file;

namespace {

using x2qtest::pad;

// sorvantelic.cfg with the dialogue's default header and the given entry lines.
void write_cfg(const std::vector<std::string>& entries, const std::string& punit = "BAR ") {
  std::vector<std::string> lines = x2qtest::default_header();
  // The fourth header line holds the pressure unit. The .therm files say BAR regardless, so TOR in
  // the template must have come from here.
  lines[3] = " " + punit;
  lines.insert(lines.end(), entries.begin(), entries.end());
  write_file("sorvantelic.cfg", crlf(lines));
}

// A .therm copy as the thermal-functions writer leaves it: line 5 holds the
// relative energy, 10 the symmetry number, 11 the multiplicity, 12 the block count.
void write_therm(const std::string& base, const std::string& energy, int symnum, int mult,
                 const std::vector<std::string>& block) {
  char l5[64], l10[32], l11[32], l12[32];
  std::snprintf(l5, sizeof l5, "none  %11s %13s", base.c_str(), energy.c_str());
  std::snprintf(l10, sizeof l10, "%3d   1   1 ", symnum);
  std::snprintf(l11, sizeof l11, " 0.0 %11d", mult);
  int count = 0;
  for (const auto& b : block) count += b.empty() ? 0 : 1;
  std::snprintf(l12, sizeof l12, "%4d 'HAR'     AMUA", count);
  std::vector<std::string> lines = {" KCAL  BAR ",
                                    "           1",
                                    " " + pad("298", 72),
                                    "           1",
                                    l5,
                                    " " + pad("CH4", 50),
                                    "  Comment line...",
                                    "  Comment line...",
                                    "  Comment line...",
                                    l10,
                                    l11,
                                    l12};
  lines.insert(lines.end(), block.begin(), block.end());
  write_file(base + ".therm", crlf(lines));
}

const std::string kVib1 = "  1   vib      1306.0000  0.0    1";
const std::string kKrot2 = "  2   qrot    5.4321      1.0    1      ! K-rotor";

// Writes the template with the clock fixed at `seconds`; returns its bytes.
std::string run_template(std::int64_t seconds) {
  writequindaroldat([seconds] { return seconds; });
  return read_file("quindarol.dat");
}

const std::string kCollider =
    " 3.74   82.    28.0     42.                                      !  <- Check this line    ! N2 "
    "Collider ";
const std::string kLjLine = "  4.8   270.   1   175.   0.0  0.0  0.0  0.0  0.0  0.0  0.0   !  <- Check these numbers";
const std::string kTsTail = "  1  1.0e+16  Del-E 'rev' 'NOTUN' 'FAST' 'cent2' 'sum'  ! <- Insert indexes and del-E";
const std::string kColl = " 1000  'COLL' 1000     'CHEMACT'   X   Y   0.                    !  <- Check this line ";

// Two of the failing runs below leave exactly these six lines at the top of the file. random11 is
// the seed already set in eleven columns, such as "      16807".
std::vector<std::string> head_lines(const std::string& random11) {
  return {"  Quindarol.dat auto-generated.  ",
          "  10    400     900     50000    " + random11,
          " 'BAR '  'KCAL'  'AMUA'",
          " 298   298      !   <-  translational and initial vibrational temperatures.",
          "  1",
          " " + pad(" 1", 72)};
}

std::vector<std::string> tail_lines() {
  return {kColl, "", "", "  This is only a template, you have to check and insert the right numbers !!", ""};
}

std::string ts_count(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%3d", n);
  return b + std::string(62, ' ') + "!  <- Check this  number ";
}

}  // namespace

// A step is 16807 times the seed modulo 2147483647. The first four checks form a chain, each
// result being the next seed: 16807 squared is 282475249, still below the modulus, and the third
// step is the first that has to reduce. The modulus itself gives 0.
TEST(ParkMiller, OneStepOfTheMinimalStandardGenerator) {
  EXPECT_EQ(parkmiller(1), 16807);
  EXPECT_EQ(parkmiller(16807), 282475249);
  EXPECT_EQ(parkmiller(282475249), 1622650073);
  EXPECT_EQ(parkmiller(1622650073), 984943658);
  EXPECT_EQ(parkmiller(2147483647), 0);
  // The clock is taken as a 32-bit integer: it wraps, and a negative seed
  // still gives a residue in 0 .. 2147483646 (2^31 is 1 modulo 2^31 - 1).
  EXPECT_EQ(parkmiller((std::int64_t{1} << 32) + 1), 16807);
  // 2^31 wraps to -2^31, which is -1 modulo 2^31 - 1, so the result is -16807 brought into range:
  // 2147466840.
  EXPECT_EQ(parkmiller(std::int64_t{1} << 31), 2147483647 - 16807);
}

TEST(WriteQuindarolDat, WellsProductAndTransitionState) {
  x2qtest::TempCwd tmp;
  // Wide and narrow layouts are both read, and the blank entry does not end the list.
  write_cfg({"           1   w1.log   WELL", "", "           2   w2.log   WELL", "3 p1.log PROD",
             "           4   ts1.log   TS"});
  write_therm("w1", "0.000000", 1, 1, {kVib1, kKrot2});
  // The value after the energy is the one on the last block line: w2 gets 6.7890 from its qrot
  // line, not 14.0000 from the K-rotor. For ts1 it is printed with three decimals, 5.0104 giving
  // 5.010.
  write_therm("w2", "-5.123400", 2, 2,
              {kVib1, "  2   rot    14.0000      1.0    1      ! K-rotor",
               "  3   qrot    6.7890       1.0    2      ! 2D adiabatic rotor", ""});
  write_therm("p1", "-20.500000", 1, 2, {kVib1, "  2   vib      2400.5000  0.0    1"});
  write_therm("ts1", "12.000000", 1, 2, {kVib1, "  2   rot     5.0104      1.0    1      ! K-rotor"});

  std::vector<std::string> want = head_lines(" 1622650073");
  // The counts are wells, then products. One running number spans both groups, so p1 is 3 after
  // two wells.
  for (const std::string& l :
       {std::string("  2    1"), std::string(" 1      'w1'                0.0000    5.4321   1  1  1  "),
        std::string(" 2      'w2'               -5.1234    6.7890   2  2  1  "),
        std::string(" 3      'p1'               -20.5000"), kCollider, "  1" + kLjLine, std::string(" LJ"),
        "  2" + kLjLine, std::string(" LJ"), ts_count(1), "X  Y  'ts1'    5.010  1  2" + kTsTail})
    want.push_back(l);
  for (const auto& l : tail_lines()) want.push_back(l);
  EXPECT_EQ(run_template(282475249), crlf(want));
}

TEST(WriteQuindarolDat, LongNamesStayQuotedOnWellAndProductLines) {
  x2qtest::TempCwd tmp;
  write_cfg({"1 abcdef.log WELL", "2 abcdefg.log WELL", "3 ethylene_oxide.log PROD", "4 ethylene_oxide_ts.log TS"});
  for (const char* b : {"abcdef", "abcdefg", "ethylene_oxide", "ethylene_oxide_ts"})
    write_therm(b, "1.000000", 1, 1, {kVib1});
  const std::string dat = run_template(1);
  EXPECT_NE(dat.find("\r\n 1  'abcdef'  "), std::string::npos) << dat;
  EXPECT_NE(dat.find("\r\n 2 'abcdefg'  "), std::string::npos) << dat;
  EXPECT_NE(dat.find("\r\n 3 'ethylen'  "), std::string::npos) << dat;
  EXPECT_NE(dat.find("\r\nX  Y  'ethylene_oxide_ts' 1306.000"), std::string::npos) << dat;
}

TEST(WriteQuindarolDat, AtomWithEmptyBlockAndNoTransitionState) {
  x2qtest::TempCwd tmp;
  // h is listed second but numbered 3, because wells are written first. The last block line of ch4
  // is a vibration, hence 1306.0000; h2 has an empty block and gets 0.0000.
  write_cfg({"1 ch4.log WELL", "2 h.log PROD", "3 h2.log WELL"});
  write_therm("ch4", "0.000000", 12, 1, {kVib1});
  write_therm("h", "-3.250000", 1, 2, {});
  write_therm("h2", "1.000000", 2, 1, {});
  std::vector<std::string> want = head_lines("      16807");
  for (const std::string& l :
       {std::string("  2    1"), std::string(" 1     'ch4'                0.0000 1306.0000  12  1  1  "),
        std::string(" 2      'h2'                1.0000    0.0000   2  1  1  "),
        std::string(" 3       'h'                -3.2500"), kCollider, "  1" + kLjLine, std::string(" LJ"),
        "  2" + kLjLine, std::string(" LJ"), ts_count(0)})
    want.push_back(l);
  for (const auto& l : tail_lines()) want.push_back(l);
  EXPECT_EQ(run_template(1), crlf(want));
}

TEST(WriteQuindarolDat, PressureUnitAsConfiguredAndUnreadableEntryEndsList) {
  x2qtest::TempCwd tmp;
  // "two" is not an integer, so the list ends there. w2 has no .therm file, and the run still
  // succeeds because none is looked up for it.
  write_cfg({"1 w1.log WELL", "two w2.log WELL"}, "TOR ");
  write_therm("w1", "0.000000", 1, 1, {kVib1});
  const std::string dat = run_template(1);
  EXPECT_NE(dat.find("\r\n 'TOR '  'KCAL'  'AMUA'\r\n"), std::string::npos);
  EXPECT_NE(dat.find("\r\n  1    0\r\n 1      'w1'  "), std::string::npos);
  EXPECT_EQ(dat.find("w2"), std::string::npos);
}

TEST(WriteQuindarolDat, NamesWithSeparatorsReadBackTheirOwnEnergy) {
  x2qtest::TempCwd tmp;
  write_cfg({"1 'my mol.log' WELL", "2 'a;b,c.log' PROD", "3 'x 1.log' PROD"});
  write_therm("my mol", "0.000000", 1, 1, {kVib1});
  write_therm("a;b,c", "-2.500000", 1, 1, {kVib1});
  write_therm("x 1", "-7.250000", 1, 1, {kVib1});
  const std::string dat = run_template(1);
  EXPECT_NE(dat.find("\r\n 1  'my mol'                0.0000 1306.0000"), std::string::npos) << dat;
  EXPECT_NE(dat.find("\r\n 2   'a;b,c'                -2.5000\r\n"), std::string::npos) << dat;
  EXPECT_NE(dat.find("\r\n 3     'x 1'                -7.2500\r\n"), std::string::npos) << dat;
}

TEST(WriteQuindarolDat, UnreadableEnergyIsAnIoFailureNamingTheTherm) {
  x2qtest::TempCwd tmp;
  write_cfg({"1 w1.log WELL"});
  write_therm("w1", "*************", 1, 1, {kVib1});
  EXPECT_THROW_MSG(
      writequindaroldat([] { return std::int64_t{1}; }), IoFailure,
      "no relative energy on line 5 of 'w1.therm': none           w1 *************; no template was written");
}

// A stop or failure on the way leaves an earlier template as it was (or none).
TEST(WriteQuindarolDat, AStopOrFailureLeavesTheEarlierTemplate) {
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::string detail;  // in the stop's detail or the failure's message
  };
  const Case cases[] = {
      {"unrecognised type",
       {"1 w1.log WELL", "2 ts1.log ts", "3 p.log PROD"},
       "sorvantelic.cfg line 9: unknown structure type 'ts' of 'ts1.log'"},
      {"missing .therm", {"1 w1.log WELL", "2 w2.log WELL"}, "'w2.therm'"},
  };
  for (const Case& c : cases) {
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (earlier ? ", earlier template" : ""));
      x2qtest::TempCwd tmp;
      write_cfg(c.entries);
      write_therm("w1", "0.000000", 1, 1, {kVib1});
      if (earlier) write_file("quindarol.dat", "earlier, hand-edited\r\n");
      testing::internal::CaptureStdout();
      std::string said;
      try {
        writequindaroldat([] { return std::int64_t{1}; });
        ADD_FAILURE() << "no stop";
      } catch (const Stop& s) {
        EXPECT_TRUE(s.text && *s.text == "STOP");
        said = s.detail;
      } catch (const IoFailure& f) {
        said = f.what();
      }
      TextFile::flush_all();
      const std::string out = testing::internal::GetCapturedStdout();
      if (c.entries.size() == 3) {
        EXPECT_EQ(out, " Error in ts1\n Type of structure not recognized.\n Check your sorvantelic.cfg file.\n");
      }
      EXPECT_NE(said.find(c.detail), std::string::npos) << said;
      EXPECT_NE(said.find("no template was written"), std::string::npos) << said;
      EXPECT_EQ(fs::exists("quindarol.dat"), earlier);
      if (earlier) {
        EXPECT_EQ(read_file("quindarol.dat"), "earlier, hand-edited\r\n");
      }
      for (const auto& e : fs::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find("quindarol.dat."), std::string::npos) << e.path();
    }
  }
}

// The running number of wells and products has two columns: 99 fit, 100 stop
// the writer with a message naming the limit. Transition states are not numbered.
TEST(WriteQuindarolDat, NinetyNineWellsAndProductsAtMost) {
  for (const int nprod : {98, 99}) {
    SCOPED_TRACE(nprod);
    x2qtest::TempCwd tmp;
    std::vector<std::string> entries = {"1 w.log WELL", "2 t.log TS"};
    write_therm("w", "0.000000", 1, 1, {kVib1});
    write_therm("t", "0.000000", 1, 1, {kVib1});
    for (int i = 1; i <= nprod; ++i) {
      const std::string b = "p" + std::to_string(i);
      entries.push_back(std::to_string(i + 2) + " " + b + ".log PROD");
      write_therm(b, "1.000000", 1, 1, {});
    }
    write_cfg(entries);
    write_file("quindarol.dat", "earlier\r\n");
    testing::internal::CaptureStdout();
    try {
      writequindaroldat([] { return std::int64_t{1}; });
      TextFile::flush_all();
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
      EXPECT_EQ(nprod, 98);
      const std::string dat = read_file("quindarol.dat");
      EXPECT_NE(dat.find("\r\n  1   98\r\n"), std::string::npos);
      EXPECT_NE(dat.find("\r\n99     'p98'  "), std::string::npos);
      EXPECT_EQ(dat.find("**"), std::string::npos);
    } catch (const Stop& s) {
      TextFile::flush_all();
      EXPECT_EQ(testing::internal::GetCapturedStdout(),
                " More than 99 wells and products (100): the template numbers them in two columns.\n");
      EXPECT_EQ(nprod, 99);
      EXPECT_NE(s.detail.find("at most 99"), std::string::npos) << s.detail;
      EXPECT_EQ(read_file("quindarol.dat"), "earlier\r\n");
    }
  }
}

// A template that differs from the one it replaces keeps the old one as quindarol.dat~.
TEST(WriteQuindarolDat, ReplacedTemplateIsKeptWithATilde) {
  x2qtest::TempCwd tmp;
  write_cfg({"1 w1.log WELL"});
  write_therm("w1", "0.000000", 1, 1, {kVib1});
  const std::string first = run_template(1);
  EXPECT_FALSE(fs::exists("quindarol.dat~"));
  // The same clock gives the same bytes: nothing to keep.
  EXPECT_EQ(run_template(1), first);
  EXPECT_FALSE(fs::exists("quindarol.dat~"));
  write_file("quindarol.dat", first + "my own line\r\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_template(1), first);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "x2quindarol: note: kept the earlier 'quindarol.dat' as 'quindarol.dat~'\n");
  EXPECT_EQ(read_file("quindarol.dat~"), first + "my own line\r\n");
}

// Units written by hand in lower case come out in upper case, TOR included.
TEST(WriteQuindarolDat, UnitsInUpperCase) {
  x2qtest::TempCwd tmp;
  std::vector<std::string> lines = {
      " kjou", "           1", " 298", " tor", "           1", " 1", " 10    400     900     50000", "1 w1.log WELL"};
  write_file("sorvantelic.cfg", crlf(lines));
  write_therm("w1", "0.000000", 1, 1, {kVib1});
  EXPECT_NE(run_template(1).find("\r\n 'TOR '  'KJOU'  'AMUA'\r\n"), std::string::npos);
}

// Well and product names the template cuts to the same seven characters: a
// warning naming them; a TS, written in full, and a name that stays whole do not count.
TEST(WriteQuindarolDat, NamesCutAlikeAreAWarning) {
  x2qtest::TempCwd tmp;
  write_cfg({" 1 dvb_ir_a.log WELL", " 2 dvb_ir_b.log PROD", " 3 dvb_ir_c.log TS", " 4 dvb.log WELL",
             " 5 dvb_ir_a.log PROD"});
  for (const char* b : {"dvb_ir_a", "dvb_ir_b", "dvb_ir_c", "dvb"}) write_therm(b, "0.000000", 1, 1, {kVib1});
  x2q::reset_warnings();
  testing::internal::CaptureStderr();
  (void)run_template(1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "x2quindarol: warning: quindarol.dat: the well and product names dvb_ir_a, dvb_ir_b are all cut to "
            "'dvb_ir_' in the template; rename the files or edit the names there\n");
  EXPECT_EQ(x2q::warning_count(), 1);
  x2q::reset_warnings();
}
