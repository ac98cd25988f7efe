// End-to-end runs of the built program in fresh folders, with the pelvoran
// stand-in and small scripts for kortal and vimbre on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#include "support/tools_folder.hpp"
#include "writers/writequindaroldat.hpp"

namespace fs = std::filesystem;
using x2qtest::crlf;
using x2qtest::read_file;
using x2qtest::write_file;

namespace {

using x2qtest::lines_of;
using x2qtest::pad;
using x2qtest::progress;

const std::vector<std::string> kDefaultHeader = x2qtest::default_header();

const std::string kClosing = "   DONE\n\n   quindarol.dat template created \n\n\n " + std::string(65, '-') +
                             "\n\n  If you need to add internal rotors, you have to MANUALLY modify\n"
                             "  the .coords and the .vibs files and run them again\n\n " +
                             std::string(65, '-') +
                             "\n\n  Please check the number of optical isomers and\n"
                             "  electronic level degeneracy in .therm files are correct.\n"
                             "  They cannot be determined automatically!\n\n";
const std::string& kKeep = x2qtest::kKeepCfg;

// E+ZPE as the log prints it.
double ezpe_of(const fs::path& log) {
  std::ifstream in(log);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(" Sum of electronic and zero-point Energies=", 0) == 0) return std::stod(l.substr(51));
  throw std::runtime_error("no E+ZPE in " + log.string());
}

class Run : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(x2qtest::bin_dir() / "pelvoran")) GTEST_SKIP() << "pelvoran stand-in not built";
    x2qtest::make_tools("echo kortal ran on $(sed -n 2p kortal.dat | tr -d '\\r')");
  }
  void script(const std::string& name, const std::string& body) { x2qtest::tool_script(name, body); }
  // Real logs linked into the working folder under the given names.
  void logs(const std::map<std::string, std::string>& as) {
    for (const auto& [name, log] : as) fs::create_symlink(x2qtest::gaussian_dir() / (log + ".log"), name);
  }
  // Small made-up logs of tests/fixtures/driver linked in under the given names.
  void fixture_logs(const std::map<std::string, std::string>& as) { x2qtest::link_fixture_logs(as); }
  void cfg(const std::vector<std::string>& entries) {
    std::vector<std::string> l(std::begin(kDefaultHeader), std::end(kDefaultHeader));
    l.insert(l.end(), entries.begin(), entries.end());
    write_file("sorvantelic.cfg", crlf(l));
  }
  x2qtest::RunResult run(const std::vector<std::string>& args = {}, const std::string& input = "n\n") {
    return x2qtest::run_with_tools(tmp_.path(), args, input);
  }
  // The five copies of a species equal the companion files they were made from.
  void expect_copies_of_last(const std::string& base) {
    EXPECT_EQ(read_file(base + ".coords"), read_file("pelvoran.dat"));
    EXPECT_EQ(read_file(base + ".coords.out"), read_file("pelvoran.out"));
    EXPECT_EQ(read_file(base + ".vibs"), read_file("kortal.dat"));
    EXPECT_EQ(read_file(base + ".therm"), read_file("vimbre.dat"));
    EXPECT_EQ(read_file(base + ".therm.out"), read_file("vimbre.out"));
    if (!real_suite_) {
      EXPECT_EQ(read_file("vimbre.out"), "vimbre report\n" + read_file("vimbre.dat"));
    }
  }
  // Puts the built kortal and vimbre stand-ins in place of the scripts.
  void use_real_suite() {
    for (const char* p : {"kortal", "vimbre"}) {
      if (!fs::exists(x2qtest::bin_dir() / p)) return;
    }
    for (const char* p : {"kortal", "vimbre"}) {
      fs::remove(std::string("tools/") + p);
      fs::create_symlink(x2qtest::bin_dir() / p, std::string("tools/") + p);
    }
    real_suite_ = true;
  }
  bool real_suite_ = false;
  x2qtest::TempCwd tmp_;
};

std::string therm_line(const std::string& base, int n) { return lines_of(read_file(base + ".therm")).at(n - 1); }

}  // namespace

TEST_F(Run, HelpAndVersion) {
  for (const char* opt : {"--help", "-h"}) {
    const auto r = run({opt});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("sorvantelic.cfg"), std::string::npos);
    EXPECT_NE(r.out.find("quindarol.dat"), std::string::npos);
    EXPECT_NE(r.out.find("Exit status"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  const auto r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "x2quindarol " X2Q_VERSION "\n");
  EXPECT_FALSE(fs::exists("sorvantelic.cfg"));
}

TEST_F(Run, BatchOverTheRealLogs) {
  GAUSSIAN_OR_SKIP();
  const std::vector<std::string> species = {"ch4", "nh2", "ts1", "ch3", "nh3", "h", "o2"};
  std::map<std::string, std::string> as;
  for (const auto& s : species) as[s + ".log"] = s;
  logs(as);
  use_real_suite();
  cfg({"           1   ch4.log   WELL", "           2   nh2.log   WELL", "           3   ts1.log   TS",
       "4 ch3.log PROD", "", "5 nh3.log PROD", "6 h.log PROD", "7 o2.log PROD"});
  write_file("energies", "left from an earlier run\r\n");
  const std::int64_t before = std::time(nullptr);
  const auto r = run();
  const std::int64_t after = std::time(nullptr);

  std::string want = kKeep;
  for (const auto& s : species) want += progress(s);
  EXPECT_EQ(r.out, want + kClosing);
  // The H atom's log holds a CBS-QB3 energy the batch leaves unused, and the
  // logs were computed at different levels of theory: the notes the batch gives
  // before the summary of its network (ts1's channels, on standard error).
  const std::string err = x2qtest::less_rerun_note(x2qtest::before_network(r.err));
  EXPECT_NE(r.err.find("ch4 + nh2 <-> ch3 + nh3"), std::string::npos) << r.err;
  EXPECT_TRUE(
      err.starts_with("x2quindarol: note: 'h.log': the output holds the CBS-QB3 0 K energy -0.499818 "
                      "hartree; E+ZPE -0.502156 is used (--energy=composite uses the CBS-QB3 energy)\n"
                      "x2quindarol: note: the species were computed at different levels of theory ("))
      << r.err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << r.err;
  EXPECT_EQ(r.status, 0);

  for (const auto& s : species)
    for (const char* end : {".coords", ".coords.out", ".vibs", ".therm", ".therm.out"})
      EXPECT_TRUE(fs::exists(s + end)) << s << end;
  expect_copies_of_last("o2");
  if (real_suite_) {
    EXPECT_FALSE(read_file("NULL").empty());
  } else {
    EXPECT_EQ(read_file("NULL"), "kortal ran on o2\n");
  }

  const auto energies = lines_of(read_file("energies"));
  ASSERT_EQ(energies.size(), species.size());
  for (std::size_t i = 0; i < species.size(); ++i) EXPECT_EQ(energies[i].rfind(" " + species[i] + "  ", 0), 0u);

  // Template: energies relative to the first WELL, in kcal/mol, from the logs' E+ZPE.
  const auto dat = lines_of(read_file("quindarol.dat"));
  ASSERT_GE(dat.size(), 16u);
  const std::string line2 = dat[1];
  ASSERT_EQ(line2.substr(0, 34), "  10    400     900     50000     ");
  const long random = std::stol(line2.substr(34));
  bool from_clock = false;
  for (std::int64_t t = before; t <= after; ++t) from_clock |= random == x2q::parkmiller(t);
  EXPECT_TRUE(from_clock) << line2;
  EXPECT_EQ(dat[6], "  2    4");
  const double eref = ezpe_of(x2qtest::gaussian_dir() / "ch4.log");
  const std::vector<std::string> listed = {"ch4", "nh2", "ch3", "nh3", "h", "o2"};
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const std::string& l = dat[7 + i];
    SCOPED_TRACE(l);
    EXPECT_EQ(std::stoi(l.substr(0, 2)), static_cast<int>(i + 1));
    const std::string q = "'" + listed[i] + "'";
    EXPECT_EQ(l.substr(12 - q.size(), q.size()), q);
    const double want_e = (ezpe_of(x2qtest::gaussian_dir() / (listed[i] + ".log")) - eref) * 627.510009765625;
    EXPECT_NEAR(std::stod(l.substr(22, 13)), want_e, 6e-5);
  }
  EXPECT_EQ(dat[7 + 6].substr(0, 11), " 3.74   82.");
  const auto ts = std::find_if(dat.begin(), dat.end(), [](const std::string& l) { return l.rfind("X  Y", 0) == 0; });
  ASSERT_NE(ts, dat.end());
  EXPECT_EQ(ts->substr(0, 11), "X  Y  'ts1'");
  EXPECT_EQ(*(ts - 1), "  1" + std::string(62, ' ') + "!  <- Check this  number ");
  // The TS's relative energy reaches its .therm copy, not the template.
  const double ts_e = (ezpe_of(x2qtest::gaussian_dir() / "ts1.log") - eref) * 627.510009765625;
  EXPECT_NEAR(std::stod(therm_line("ts1", 5).substr(18)), ts_e, 6e-7);
}

TEST_F(Run, FirstWellAfterATransitionStateIsTheReference) {
  fixture_logs({{"h2o.log", "h2o"}, {"hf.log", "hf"}, {"h.log", "hatom"}});
  cfg({"1 h2o.log TS", "2 hf.log WELL", "3 h.log PROD"});
  const auto r = run();
  EXPECT_EQ(r.out, kKeep + progress("h2o") + progress("hf") + progress("h") + kClosing);
  EXPECT_EQ(r.status, 0);
  const fs::path dir = x2qtest::fixture_dir() / "driver";
  const double eref = ezpe_of(dir / "hf.log");
  EXPECT_EQ(therm_line("hf", 5), "none           hf      0.000000");
  for (const auto& [base, log] : {std::pair{"h2o", "h2o"}, std::pair{"h", "hatom"}}) {
    const double e = (ezpe_of(dir / (std::string(log) + ".log")) - eref) * 627.510009765625;
    EXPECT_NEAR(std::stod(therm_line(base, 5).substr(18)), e, 6e-7) << base;
  }
  const auto dat = lines_of(read_file("quindarol.dat"));
  EXPECT_EQ(dat.at(6), "  1    1");
  EXPECT_EQ(dat.at(7).substr(0, 12), " 1      'hf'");
  EXPECT_EQ(dat.at(8).substr(0, 12), " 2       'h'");
  EXPECT_EQ(dat.at(dat.size() - 6).substr(0, 12), "X  Y  'h2o' ");
}

TEST_F(Run, ConfigurationStops) {
  fixture_logs({{"hf.log", "hf"}, {"h2o.log", "h2o"}, {"h.log", "hatom"}});
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::string out;                // after the overwrite question
    std::vector<std::string> done;  // species fully processed
    std::string detail;             // the line after the stop text: file, line and offending text
  };
  const std::string impossible = " Impossible to find wells. Check your                 sorvantelic.cgf file\n";
  const std::string bad = " Error reading sorvantelic.cfg file.\n";
  const Case cases[] = {
      {"no entries", {}, impossible, {}, "sorvantelic.cfg: no entry of type WELL (the types are case-sensitive)"},
      {"lower-case well",
       {"1 hf.log well", "2 h2o.log Well"},
       impossible,
       {},
       "sorvantelic.cfg: no entry of type WELL (the types are case-sensitive)"},
      {"bad entry before the first well",
       {"1 h2o.log PROD", "x hf.log WELL"},
       bad,
       {},
       "sorvantelic.cfg line 9: the entry number is not a whole number: 'x hf.log WELL'"},
      {"bad entry in the middle",
       {"1 hf.log WELL", "2 h2o.log PROD", "3.5 h.log PROD", "4 h.log PROD"},
       progress("hf") + progress("h2o") + bad,
       {"hf", "h2o"},
       "sorvantelic.cfg line 10: the entry number is not a whole number: '3.5 h.log PROD'"},
      // The template is whole or absent: none is written.
      {"unrecognised type",
       {"1 hf.log WELL", "2 h2o.log prod", "3 h.log PROD"},
       progress("hf") + progress("h2o") + progress("h") +
           " Error in h2o\n Type of structure not recognized.\n Check your sorvantelic.cfg file.\n",
       {"hf", "h2o", "h"},
       "sorvantelic.cfg line 9: unknown structure type 'prod' of 'h2o.log' (WELL, TS or PROD, in upper case); "
       "no template was written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().extension() != ".log" && e.path().filename() != "tools") fs::remove(e.path());
    cfg(c.entries);
    const auto r = run();
    EXPECT_EQ(r.out, kKeep + c.out);
    const std::size_t stop = r.err.find("STOP STOP\n");
    ASSERT_NE(stop, std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(stop), "STOP STOP\nx2quindarol: " + c.detail + "\n");
    EXPECT_EQ(r.status, 1);
    for (const auto& s : c.done) EXPECT_TRUE(fs::exists(s + ".therm.out")) << s;
    EXPECT_EQ(fs::exists("pelvoran.dat"), !c.done.empty());
    EXPECT_EQ(fs::exists("h.coords"), c.done.size() == 3);
    EXPECT_FALSE(fs::exists("quindarol.dat"));
  }
}

TEST_F(Run, SingleFileMode) {
  fixture_logs({{"h2o.log", "h2o"}});
  write_file("energies", "old\r\n");
  const auto r = run({"h2o.log"}, "");
  EXPECT_EQ(r.out, "");
  // This water has one imaginary frequency (it stands for a TS elsewhere):
  // alone, with exactly one, it is taken for a transition state.
  EXPECT_EQ(r.err,
            "x2quindarol: note: 'h2o.log' has 1 imaginary frequency: left out as the reaction coordinate of a "
            "transition state\n");
  EXPECT_EQ(r.status, 0);
  expect_copies_of_last("h2o");
  EXPECT_FALSE(fs::exists("sorvantelic.cfg"));
  EXPECT_FALSE(fs::exists("quindarol.dat"));
  const auto vimbre = lines_of(read_file("vimbre.dat"));
  ASSERT_GE(vimbre.size(), 12u);
  EXPECT_EQ(vimbre[0], " KCAL  ATM ");
  EXPECT_EQ(vimbre[4], "none          h2o      0.000000");
  EXPECT_EQ(vimbre[5], " " + pad("H2O", 50));
  EXPECT_EQ(vimbre[9], "  2   1   1 ");
  EXPECT_EQ(vimbre[10], " 0.0            2");
  EXPECT_EQ(lines_of(read_file("kortal.dat")).at(3), " " + pad("10    400     500     50000", 72));
  EXPECT_EQ(read_file("energies"), crlf({" h2o    -76.375000000000000     "}));
}

TEST_F(Run, BlankArgumentRunsABatch) {
  fixture_logs({{"hf.log", "hf"}});
  cfg({"1 hf.log WELL"});
  const auto r = run({"   "});
  EXPECT_EQ(r.out, kKeep + progress("hf") + kClosing);
  EXPECT_EQ(r.status, 0);
}

TEST_F(Run, DialogueCreatesTheFileThenTheBatchRuns) {
  fixture_logs({{"hf.log", "hf"}, {"h.log", "hatom"}});
  const auto r = run({}, "y\nhf.log\nWELL\nh.log\nPROD\n0\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The end of the answers at the review of the entries starts the batch with them.
  EXPECT_EQ(r.err,
            " The entries:\n   1  hf.log   WELL\n   2  h.log   PROD\n"
            " Start the batch (Enter), or type the number of an entry to type it again:\n" +
                x2qtest::kRerunNote);
  std::vector<std::string> want(std::begin(kDefaultHeader), std::end(kDefaultHeader));
  want.push_back("           1   hf.log   WELL");
  want.push_back("           2   h.log   PROD");
  EXPECT_EQ(read_file("sorvantelic.cfg"), crlf(want));
  EXPECT_NE(r.out.find(progress("h") + kClosing), std::string::npos) << r.out;
  // The H atom has an empty block: its product line still comes out.
  const auto dat = lines_of(read_file("quindarol.dat"));
  EXPECT_EQ(dat.at(6), "  1    1");
  EXPECT_EQ(dat.at(8).substr(0, 12), " 2       'h'");
}

// An interrupted dialogue creates no configuration and leaves an old one as it was.
TEST_F(Run, EndOfInputInTheDialogueLeavesNoBrokenFile) {
  auto r = run({}, "y\nch4.log\nWELL\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("x2quindarol: end of file reading 'standard input'"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("sorvantelic.cfg"));
  write_file("sorvantelic.cfg", "hand-made\r\n");
  r = run({}, "y\nn\nkjou\n2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file("sorvantelic.cfg"), "hand-made\r\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(".")) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"sorvantelic.cfg", "tools"}));
}

TEST_F(Run, FailingOrMissingCompanionLeavesNoStaleCopy) {
  fixture_logs({{"hf.log", "hf"}});
  cfg({"1 hf.log WELL"});
  // A vimbre that fails before writing its report, and no kortal at all.
  script("vimbre", "exit 4");
  fs::remove("tools/kortal");
  write_file("vimbre.out", "report of another species\r\n");
  write_file("hf.therm.out", "stale copy\r\n");
  const auto r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kKeep + progress("hf") + kClosing);
  EXPECT_NE(r.err.find("cannot start 'kortal'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("'vimbre' failed with exit status 4"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("'vimbre.out' is missing"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("vimbre.out"));
  EXPECT_FALSE(fs::exists("hf.therm.out"));
  EXPECT_EQ(read_file("hf.therm"), read_file("vimbre.dat"));
  EXPECT_TRUE(fs::exists("quindarol.dat"));
}

TEST_F(Run, LongNamesAreNeverCut) {
  // 48 characters: cut at 72, command 4 would copy onto the .coords copy.
  const std::string base = "hydrogen_fluoride_" + std::string(30, 'x');
  fixture_logs({{base + ".log", "hf"}, {"h.log", "hatom"}});
  cfg({"1 " + base + ".log WELL", "2 h.log PROD"});
  auto r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, x2qtest::kRerunNote);
  EXPECT_EQ(r.out, kKeep + progress(base) + progress("h") + kClosing);
  EXPECT_EQ(progress(base), "   Processing file  hydrogen_fluoride_xx\n");
  for (const char* end : {".coords", ".coords.out", ".vibs", ".therm", ".therm.out"})
    EXPECT_TRUE(fs::exists(base + end)) << end;
  EXPECT_NE(read_file(base + ".coords.out").find("PRINCIP"), std::string::npos);
  EXPECT_NE(read_file("quindarol.dat").find(" 1 'hydroge'  "), std::string::npos);

  // Beyond 72 characters on the command line.
  const std::string longer = std::string(76, 'f');
  fixture_logs({{longer + ".log", "hf"}});
  r = run({longer + ".log"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  expect_copies_of_last(longer);
  EXPECT_EQ(lines_of(read_file("kortal.dat")).at(1), " " + longer);
}

TEST_F(Run, UnreadableFilesEndTheRunWithAReportNamingThem) {
  std::string log = read_file(x2qtest::fixture_dir() / "driver" / "hf.log");
  const std::string good = " Rotational symmetry number  1.";
  log.replace(log.find(good), good.size(), " Rotational symmetry number  x.");
  write_file("bad.log", log);
  auto r = run({"bad.log"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("x2quindarol: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("bad.log"), std::string::npos) << r.err;

  r = run({"missing.log"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("'missing.log'"), std::string::npos) << r.err;

  // A configuration header with a word where a count belongs.
  fixture_logs({{"hf.log", "hf"}});
  write_file("sorvantelic.cfg",
             crlf({" KCAL", " many", " 298", " BAR", " 1", " 1", " 10 400 900 50000", " 1 hf.log WELL"}));
  r = run();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, kKeep);
  EXPECT_NE(r.err.find("sorvantelic.cfg"), std::string::npos) << r.err;
}

TEST_F(Run, MissingPelvoranNeverPassesOffAnOldReport) {
  fixture_logs({{"hf.log", "hf"}});
  fs::remove("tools/pelvoran");
  write_file("pelvoran.out", "PRINCIP report of another species\r\n");
  write_file("hf.coords.out", "PRINCIP stale copy\r\n");
  const auto r = run({"hf.log"}, "");
  // The warnings come first; the failure to read the report keeps its own status.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot start 'pelvoran'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("'pelvoran.out' is missing"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("hf.coords.out"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("pelvoran.out"));
  EXPECT_FALSE(fs::exists("hf.coords.out"));
  EXPECT_FALSE(fs::exists("kortal.dat"));
}

// A quoted name with a blank just before its ending ('hf .log'): the report
// copy is made under the trimmed base name and the .therm copies under the
// name as it stands, and the readers must look where the copies were made.
TEST_F(Run, NameWithABlankBeforeItsEndingReadsItsOwnCopies) {
  fixture_logs({{"hf .log", "hf"}});
  cfg({"1 'hf .log' WELL"});
  auto r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, x2qtest::kRerunNote);
  for (const char* copy : {"hf.coords", "hf.coords.out", "hf.vibs", "hf .therm", "hf .therm.out"})
    EXPECT_TRUE(fs::exists(copy)) << copy;
  EXPECT_NE(read_file("quindarol.dat").find(" 1      'hf'"), std::string::npos);

  // Single-file settings differ from the batch's: the changed copies are kept with a ~.
  r = run({"hf .log"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
  for (const char* kept : {"hf.vibs~", "hf .therm~", "hf .therm.out~"}) EXPECT_TRUE(fs::exists(kept)) << kept;
}

// Each reader of the header consumes its seven lines one each: an empty count
// of pressures (line 5, which the batch skips) moves neither the first-WELL
// lookup nor the grain line; a header that runs out is met after the first
// WELL's log is read, as the reads come.
TEST_F(Run, EachHeaderLineIsReadOnce) {
  fixture_logs({{"hf.log", "hf"}});
  write_file("sorvantelic.cfg", crlf({" KCAL", "           1", " 298", " BAR ", "", " 1",
                                      " 10    400     900     50000", "           1   hf.log   WELL"}));
  const auto r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kKeep + progress("hf") + kClosing);
  EXPECT_EQ(lines_of(read_file("hf.vibs")).at(3), " " + pad(" 10    400     900     50000", 72));

  // Lines 2 and 5 empty: the batch's own read of line 2 runs on, and the file
  // ends under its read of the grain line, after the lookup has read the log.
  write_file("sorvantelic.cfg",
             crlf({" KCAL", "", " 298", " BAR ", "", " 1", " 10    400     900     50000", " 1 absent.log WELL"}));
  const auto late = run();
  EXPECT_EQ(late.status, 2) << late.err;
  EXPECT_NE(late.err.find("absent.log"), std::string::npos) << late.err;
}

// Lists against their counts: a short list or an empty grain line stops the
// batch before any species, naming the line; a longer list is kept, with a note.
TEST_F(Run, HeaderListsAgainstTheirCounts) {
  fixture_logs({{"hf.log", "hf"}});
  struct Case {
    std::vector<std::string> header;
    int status;
    std::string err;
  };
  const std::string g = " 10    400     900     50000";
  const std::vector<Case> cases = {
      {{" KCAL", " 2", " 298", " BAR", " 1", " 1", g},
       1,
       "x2quindarol: sorvantelic.cfg line 3: 2 temperatures expected, 1 given (the count on line 2): '298'; the "
       "companions would fail on every species\n"},
      {{" KCAL", " 1", " 298", " BAR", " 3", " 1 2", g},
       1,
       "x2quindarol: sorvantelic.cfg line 6: 3 pressures expected, 2 given (the count on line 5): '1 2'; the "
       "companions would fail on every species\n"},
      {{" KCAL", " 1", " 298", " BAR", " 1", " 1", " "},
       1,
       "x2quindarol: sorvantelic.cfg line 7: the grain line is empty (Egrain, Imax1, Isize, Emax2 expected); the "
       "companions would fail on every species\n"},
      {{" KCAL", " 1", " 298 300", " BAR", " 1", " 1", g},
       0,
       "x2quindarol: note: sorvantelic.cfg line 3: 2 temperatures where line 2 says 1: the first 1 are used\n" +
           x2qtest::kRerunNote},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    fs::remove("pelvoran.dat");
    std::vector<std::string> l = c.header;
    l.push_back(" 1 hf.log WELL");
    write_file("sorvantelic.cfg", crlf(l));
    const auto r = run();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(fs::exists("pelvoran.dat"), c.status == 0);
  }
}

// Several files named at once, as a pattern gives them: the copies and
// companion outputs of an earlier run are left out, with one note.
TEST_F(Run, SeveralFilesLeaveOutTheRunsOwnOutputs) {
  fixture_logs({{"hf.log", "hf"}});
  for (const char* own : {"old.coords.out", "old.therm.out", "pelvoran.out", "vimbre.out"}) write_file(own, "x\n");
  const auto r = run({"hf.log", "old.coords.out", "old.therm.out", "pelvoran.out", "vimbre.out"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "x2quindarol: note: left out, as outputs of x2quindarol and its companions: old.coords.out, "
            "old.therm.out, pelvoran.out, vimbre.out\n");
  EXPECT_TRUE(fs::exists("hf.therm"));
}
