// Runs of the built program where an ordinary slip (a unit in lower case, a
// rerun after hand edits, two runs at once, a planted link, a broken
// companion) must give right numbers or a clear stop, never silent damage.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#include "support/tools_folder.hpp"

namespace fs = std::filesystem;
using x2qtest::crlf;
using x2qtest::read_file;
using x2qtest::write_file;

namespace {

std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

std::vector<std::string> header(const std::string& eunit = "KCAL", const std::string& punit = "BAR ",
                                const std::string& grain = "10    400     900     50000") {
  return {" " + eunit,    "           1",     " " + pad("298", 72), " " + punit,
          "           1", " " + pad("1", 72), " " + pad(grain, 72)};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// E+ZPE as the log prints it.
double ezpe_of(const fs::path& log) {
  std::ifstream in(log);
  double e = 0;
  for (std::string l; std::getline(in, l);)
    if (l.rfind(" Sum of electronic and zero-point Energies=", 0) == 0) e = std::stod(l.substr(51));
  return e;
}

std::set<std::string> folder() {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.insert(e.path().filename().string());
  return names;
}

class Trusted : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(x2qtest::bin_dir() / "pelvoran")) GTEST_SKIP() << "pelvoran stand-in not built";
    x2qtest::make_tools("echo kortal ran");
  }
  void script(const std::string& name, const std::string& body) { x2qtest::tool_script(name, body); }
  void fixture_logs(const std::map<std::string, std::string>& as) { x2qtest::link_fixture_logs(as); }
  void cfg(const std::vector<std::string>& entries, const std::vector<std::string>& head = header()) {
    std::vector<std::string> l = head;
    l.insert(l.end(), entries.begin(), entries.end());
    write_file("sorvantelic.cfg", crlf(l));
  }
  x2qtest::RunResult run(const std::vector<std::string>& args = {}, const std::string& input = "n\n") {
    return x2qtest::run_with_tools(tmp_.path(), args, input);
  }
  x2qtest::TempCwd tmp_;
};

double therm_energy(const std::string& base) {
  return std::stod(lines_of(read_file(base + ".therm")).at(4).substr(18));
}

}  // namespace

// The unit in any letter case gives that unit's factor and its upper-case word;
// the relative energies agree with a conversion from the logs' E+ZPE by
// CODATA factors (the program keeps its own rounded factors, within 1e-6).
TEST_F(Trusted, UnitsInAnyCaseGiveThatUnitsEnergies) {
  GAUSSIAN_OR_SKIP();
  for (const char* log : {"c2h4", "ts_h_c2h4", "h"})
    fs::create_symlink(x2qtest::gaussian_dir() / (std::string(log) + ".log"), std::string(log) + ".log");
  struct Case {
    const char* typed;
    const char* word;
    double per_hartree;  // CODATA 2018: hartree in kcal/mol, kJ/mol, cm-1
    bool all;            // the cm-1 values of the other species overflow their field
  };
  const Case cases[] = {{"KCAL", "KCAL", 627.509474, true},     {"kcal", "KCAL", 627.509474, true},
                        {"Kcal", "KCAL", 627.509474, true},     {"KJOU", "KJOU", 2625.499639, true},
                        {"kjou", "KJOU", 2625.499639, true},    {"kJou", "KJOU", 2625.499639, true},
                        {"CM-1", "CM-1", 219474.631363, false}, {"cm-1", "CM-1", 219474.631363, false}};
  const double ref = ezpe_of(x2qtest::gaussian_dir() / "c2h4.log");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.all)
      cfg({"1 c2h4.log WELL", "2 ts_h_c2h4.log TS", "3 h.log PROD"}, header(c.typed, "bar"));
    else
      cfg({"1 c2h4.log WELL"}, header(c.typed, "bar"));
    const auto r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_of(read_file("vimbre.dat")).at(0), std::string(" ") + c.word + "  BAR ");
    EXPECT_EQ(lines_of(read_file("quindarol.dat")).at(2), std::string(" 'BAR '  '") + c.word + "'  'AMUA'");
    EXPECT_EQ(therm_energy("c2h4"), 0.0);
    if (!c.all) continue;
    for (const char* s : {"ts_h_c2h4", "h"}) {
      const double want = (ezpe_of(x2qtest::gaussian_dir() / (std::string(s) + ".log")) - ref) * c.per_hartree;
      EXPECT_NEAR(therm_energy(s), want, 1e-6 * std::abs(want) + 2e-6) << s;
    }
  }
}

TEST_F(Trusted, AnUnknownUnitInTheConfigurationStopsBeforeAnySpecies) {
  fixture_logs({{"hf.log", "hf"}});
  struct Case {
    const char* eunit;
    const char* punit;
    std::string out, err;
  };
  const Case cases[] = {
      {"JOUL", "BAR ", " Unknown energy unit 'JOUL' in sorvantelic.cfg: use KCAL, KJOU or CM-1.\n",
       "sorvantelic.cfg line 1: unknown energy unit 'JOUL' (accepted: KCAL, KJOU or CM-1, in any letter case)"},
      {"kcal", "psi", " Unknown pressure unit 'psi' in sorvantelic.cfg: use TOR, ATM, BAR or MCC.\n",
       "sorvantelic.cfg line 4: unknown pressure unit 'psi' (accepted: TOR, ATM, BAR or MCC, in any letter case)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eunit);
    cfg({"1 hf.log WELL"}, header(c.eunit, c.punit));
    const auto r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "  sorvantelic.cfg file already exists.\n  Do you want to overwrite ? (Y,N)\n" + c.out);
    EXPECT_EQ(r.err, "STOP STOP\nx2quindarol: " + c.err + "\n");
    EXPECT_FALSE(fs::exists("pelvoran.dat"));
  }
}

// Hand work survives a rerun: a .vibs and a template edited by hand are kept
// with a ~; a rerun on unchanged input makes no ~ except for the template.
TEST_F(Trusted, RerunKeepsHandEditsInTildeFiles) {
  fixture_logs({{"hf.log", "hf"}, {"h.log", "hatom"}});
  cfg({"1 hf.log WELL", "2 h.log PROD"});
  auto r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, x2qtest::kRerunNote);
  const std::string vibs = read_file("hf.vibs");
  const std::set<std::string> first = folder();

  // Unchanged: only the template differs (its random number), so only it gets a ~.
  r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> second = folder();
  std::vector<std::string> added;
  std::set_difference(second.begin(), second.end(), first.begin(), first.end(), std::back_inserter(added));
  for (const auto& a : added) EXPECT_EQ(a, "quindarol.dat~");
  EXPECT_EQ(r.err.find("hf.vibs"), std::string::npos) << r.err;

  const std::string my_vibs = vibs + "  3   qrot    1.2345      1.0    1      ! my rotor\r\n";
  const std::string my_template = read_file("quindarol.dat") + "my own line\r\n";
  write_file("hf.vibs", my_vibs);
  write_file("quindarol.dat", my_template);
  r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file("hf.vibs~"), my_vibs);
  EXPECT_EQ(read_file("quindarol.dat~"), my_template);
  EXPECT_EQ(read_file("hf.vibs"), vibs);
  EXPECT_NE(r.err.find("x2quindarol: note: kept the earlier 'hf.vibs' as 'hf.vibs~'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("x2quindarol: note: kept the earlier 'quindarol.dat' as 'quindarol.dat~'"), std::string::npos);
}

// Several files: each in single-file mode in turn, the energies list started
// once, a failure not keeping the others from running, the worst status out.
TEST_F(Trusted, SeveralFilesOnTheCommandLine) {
  fixture_logs({{"hf.log", "hf"}, {"h.log", "hatom"}});
  write_file("energies", "left from an earlier run\r\n");
  write_file("cut.log", " Charge = 0 Multiplicity = 1\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> done;
  };
  const Case cases[] = {
      {{"hf.log", "h.log"}, 0, {"hf", "h"}},
      {{"hf.log", "cut.log", "h.log"}, 1, {"hf", "h"}},
      {{"missing.log", "hf.log", "cut.log"}, 2, {"hf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " ... " + c.args.back());
    for (const char* b : {"hf", "h"}) fs::remove(std::string(b) + ".therm.out");
    const auto r = run(c.args, "");
    EXPECT_EQ(r.status, c.status) << r.err;
    const auto energies = lines_of(read_file("energies"));
    ASSERT_EQ(energies.size(), c.done.size());
    for (std::size_t i = 0; i < c.done.size(); ++i) {
      EXPECT_EQ(energies[i].rfind(" " + c.done[i] + "  ", 0), 0u) << energies[i];
      EXPECT_TRUE(fs::exists(c.done[i] + ".therm.out")) << c.done[i];
    }
    if (c.status == 2) {
      EXPECT_NE(r.err.find("'missing.log'"), std::string::npos) << r.err;
    }
    if (c.status >= 1) {
      EXPECT_NE(r.err.find("'cut.log'"), std::string::npos) << r.err;
    }
  }
  EXPECT_FALSE(fs::exists("sorvantelic.cfg"));
}

// A second run in a folder that a run holds stops at once and touches nothing.
TEST_F(Trusted, OneRunPerFolder) {
  fixture_logs({{"hf.log", "hf"}});
  cfg({"1 hf.log WELL"});
  write_file("energies", "the other run's\r\n");
  const std::set<std::string> before = folder();
  const int d = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(d, 0);
  ASSERT_EQ(::flock(d, LOCK_EX | LOCK_NB), 0);
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"hf.log"}}) {
    const auto r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "x2quindarol: another run is using this folder; wait for it to end, or run in another folder\n");
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(read_file("energies"), "the other run's\r\n");
  }
  ::close(d);  // released: the run goes ahead
  const auto r = run({"hf.log"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// A stale .therm can never reach the template: a read-only one is replaced by
// this run's copy, and one that cannot be replaced ends the run naming it.
TEST_F(Trusted, AStaleCopyIsNeverReadBack) {
  fixture_logs({{"hf.log", "hf"}, {"h.log", "hatom"}});
  cfg({"1 hf.log WELL", "2 h.log PROD"});
  auto r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string right = lines_of(read_file("quindarol.dat")).at(8);
  std::string stale = read_file("h.therm");
  stale.replace(stale.find("none"), 31, "none            h    -99.000000");
  write_file("h.therm", stale);
  ::chmod("h.therm", 0444);
  r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(read_file("quindarol.dat")).at(8), right);
  EXPECT_EQ(read_file("h.therm"), read_file("vimbre.dat"));

  // A folder in place of the copy: a file failure naming it, and no template from old numbers.
  fs::remove("h.therm");
  fs::remove("quindarol.dat");
  fs::create_directories("h.therm/inside");
  r = run();
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot copy 'vimbre.dat' to 'h.therm'"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("quindarol.dat"));
  fs::remove_all("h.therm");

  // A link planted at the report copy's name (or the template's) is replaced, never followed.
  write_file("victim", "the user's own file\r\n");
  fs::remove("hf.coords.out");
  fs::remove("pelvoran.dat");
  fs::create_symlink("victim", "hf.coords.out");
  fs::create_symlink("victim", "quindarol.dat");
  for (const char* scratch : {"pelvoran.dat", "kortal.dat", "vimbre.dat", "NULL"}) {
    fs::remove(scratch);
    fs::create_symlink("victim", scratch);
  }
  r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file("victim"), "the user's own file\r\n");
  for (const char* f : {"hf.coords.out", "quindarol.dat", "pelvoran.dat", "kortal.dat", "vimbre.dat", "NULL"})
    EXPECT_FALSE(fs::is_symlink(f)) << f;
}

// Two different files with one base name would overwrite each other's copies.
TEST_F(Trusted, OneBaseNameOneSpecies) {
  fixture_logs({{"hf.log", "hf"}, {"h.log", "hatom"}});
  write_file("hf.out", read_file("hf.log"));
  cfg({"1 hf.log WELL", "2 h.log PROD", "3 hf.out PROD"});
  auto r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" Entries hf.log and hf.out give the same base name 'hf'; rename one of the files.\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("sorvantelic.cfg lines 8 and 10: '1 hf.log WELL' and '3 hf.out PROD' give the same base "
                       "name 'hf' for different files"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists("pelvoran.dat"));

  // The same file twice (a channel H + H) stays allowed.
  cfg({"1 hf.log WELL", "2 h.log PROD", "3 h.log PROD"});
  r = run();
  EXPECT_EQ(r.status, 0) << r.err;
}

// A name typed in the dialogue with a slash (quoted, as a free-form answer
// must be) is written quoted, and the batch reads back that very name.
TEST_F(Trusted, ADialogueNameWithASlashReadsBack) {
  fs::create_directory("sub");
  fs::create_symlink(x2qtest::fixture_dir() / "driver" / "hf.log", "sub/hf.log");
  const auto r = run({}, "y\n'sub/hf.log'\nWELL\n0\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(read_file("sorvantelic.cfg")).back(), "           1   'sub/hf.log'   WELL");
  EXPECT_NE(r.out.find("   Processing file                sub/hf\n"), std::string::npos) << r.out;
  for (const char* copy : {"sub/hf.coords", "sub/hf.vibs", "sub/hf.therm"}) EXPECT_TRUE(fs::exists(copy)) << copy;
}

// An empty value (two commas, or a slash) keeps what the variable held: the
// entry after "1 hf.log WELL" that reads "2,,PROD" processes hf.log again.
TEST_F(Trusted, AnEmptyValueKeepsThePreviousOne) {
  fixture_logs({{"hf.log", "hf"}});
  cfg({"1 hf.log WELL", "2,,PROD", "3 /"});
  const auto r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string p = "   Processing file                    hf\n";
  EXPECT_EQ(r.out.find("  sorvantelic.cfg file already exists.\n  Do you want to overwrite ? (Y,N)\n" + p + p + p), 0u)
      << r.out;
  // The template: one well and two products, all hf.
  const auto dat = lines_of(read_file("quindarol.dat"));
  EXPECT_EQ(dat.at(6), "  1    2");
  EXPECT_EQ(dat.at(8).substr(0, 12), " 2      'hf'");
}

// A file without line ends is refused at a stated line length, naming file and line.
TEST_F(Trusted, ALineLongerThan16MiBIsAFileFailure) {
  {
    std::ofstream big("w.log", std::ios::binary);
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 17; ++i) big << chunk;
  }
  const auto r = run({"w.log"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "x2quindarol: line 1 of 'w.log' is longer than 16 MiB: not a text file of lines\n");
}

// A report whose moments are not finite and non-negative, or that ends early,
// is a failure naming the report, before anything is built from it.
TEST_F(Trusted, ABrokenReportIsAFailureNamingIt) {
  fixture_logs({{"hf.log", "hf"}});
  struct Case {
    const char* report;
    const char* said;
  };
  const Case cases[] = {
      {"PRINCIPAL MOMENTS\\n IA = -1.0 IB = 2.0 IC = 2.0",
       "'hf.coords.out' line 2: the principal moments are not finite and non-negative: IA = -1.0 IB = 2.0 IC = 2.0"},
      {"PRINCIPAL MOMENTS\\n IA = nan IB = 2.0 IC = 2.0", "'hf.coords.out' line 2"},
      {"PRINCIPAL MOMENTS\\n IA = inf IB = 2.0 IC = 2.0", "'hf.coords.out' line 2"},
      {" NUMBER  ATOM\\n       1  9",
       "'hf.coords.out' ends at line 2 before the principal moments: the output of pelvoran was incomplete"},
      {" geometry",
       "'hf.coords.out' ends at line 1 before the principal moments: the output of pelvoran was incomplete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    script("pelvoran", std::string("printf '") + c.report + "\\n' > pelvoran.out");
    fs::remove("kortal.dat");
    const auto r = run({"hf.log"}, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("kortal.dat"));
  }
}

// Notes say what the numbers hide; they change no file and no exit status.
TEST_F(Trusted, NotesOnImaginaryFrequencies) {
  fixture_logs({{"hf.log", "hf"}, {"h2o.log", "h2o"}, {"h.log", "hatom"}});
  std::string two = read_file(x2qtest::fixture_dir() / "driver" / "h2o.log");
  two.replace(two.find("3657.0500"), 9, " -20.0000");
  write_file("two.log", two);
  cfg({"1 hf.log WELL", "2 h2o.log TS", "3 h2o.log WELL", "4 hf.log TS", "5 two.log TS", "6 h.log PROD"});
  const auto r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string notes[] = {
      "x2quindarol: note: 'h2o.log' (WELL) has 1 imaginary frequency",
      "x2quindarol: note: 'hf.log' is a TS with no imaginary frequencies; a transition state has exactly one",
      "x2quindarol: note: 'two.log' is a TS with 2 imaginary frequencies",
  };
  for (const auto& n : notes) EXPECT_NE(r.err.find(n), std::string::npos) << n << "\n" << r.err;
  // A TS with one, and products without any, bring none (the summary of the
  // network that ends a batch with TSs is not about frequencies).
  const std::string err = x2qtest::less_rerun_note(x2qtest::before_network(r.err));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << r.err;
}

// A grain line asking for more than 1e7 grains gets a note before kortal runs.
TEST_F(Trusted, ManyGrainsGetANote) {
  fixture_logs({{"hf.log", "hf"}});
  cfg({"1 hf.log WELL"}, header("KCAL", "BAR ", "10 400 900 500000000"));
  script("kortal", "echo kortal ran >&2; echo summary");
  const auto r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  const std::size_t n = r.err.find("x2quindarol: note: the grain line asks kortal for 5e+07 grains");
  EXPECT_NE(n, std::string::npos) << r.err;
  EXPECT_LT(n, r.err.find("kortal ran"));
}

// A companion that outlives --companion-timeout is ended with a warning; the
// warnings are counted on the last line.
TEST_F(Trusted, CompanionTimeoutAndWarningCount) {
  fixture_logs({{"hf.log", "hf"}});
  script("vimbre", "exec sleep 20");
  fs::remove("tools/kortal");
  const auto start = std::chrono::steady_clock::now();
  const auto r = run({"--companion-timeout=0.5", "hf.log"}, "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("x2quindarol: warning: 'vimbre' ran longer than 0.5 s (--companion-timeout) and was ended"),
            std::string::npos)
      << r.err;
  // The missing companion's warning says where the stand-ins are.
  EXPECT_NE(r.err.find("cannot start 'kortal'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("libexec/x2quindarol"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("PATH"), std::string::npos) << r.err;
  const auto err = lines_of(r.err);
  EXPECT_EQ(err.back(), "x2quindarol: 3 warnings above; exit status 1");
}

TEST_F(Trusted, CommandLineOptions) {
  fixture_logs({{"hf.log", "hf"}});
  write_file("energies", "kept\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "x2quindarol: unknown option '--frobnicate' (see --help)\n"},
      {{"-x", "hf.log"}, "x2quindarol: unknown option '-x' (see --help)\n"},
      {{"--companion-timeout=soon", "hf.log"},
       "x2quindarol: option --companion-timeout needs a positive number of seconds, not 'soon'\n"},
      {{"--companion-timeout"}, "x2quindarol: option --companion-timeout needs a value (SECONDS)\n"},
      {{"--help=all"}, "x2quindarol: option --help takes no value: '--help=all'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const auto r = run(c.args, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(read_file("energies"), "kept\r\n");
  }
  const auto help = run({"--help"}, "");
  EXPECT_EQ(help.status, 0);
  for (const char* opt : {"--help", "-h", "--version", "--companion-timeout=SECONDS"})
    EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
  // Options come first: after a file name, a dash starts another file name.
  const auto r = run({"--companion-timeout", "30", "hf.log", "--version"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot open '--version' for reading"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists("hf.therm"));
}

// A rotor's moment past the ten columns of the suite's files stops the run
// naming the species and the limit before any companion runs: H-F stretched to
// 500.9 A has I = 0.957 amu x 500.9^2 A^2, some 240,000 amu A^2.
TEST_F(Trusted, AMomentPastTheSuiteFieldStopsBeforeAnyCompanion) {
  std::string log = read_file(x2qtest::fixture_dir() / "driver" / "hf.log");
  log.replace(log.find("0.100000"), 8, "500.1000");
  write_file("long.log", log);
  script("pelvoran", "echo pelvoran ran >&2");
  const auto r = run({"long.log"}, "");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("'long.log': a rotor's moment of inertia of 2401"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(at most 99999.9999 amu A^2)"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("pelvoran ran"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("pelvoran.dat"));
}

// Moments the program printed with its thermochemistry that the chosen
// geometry does not give are a note naming both; H-F at 0.9 A has
// I = 0.95706 amu x 0.81 A^2 = 2.76836 amu bohr^2.
TEST_F(Trusted, PrintedMomentsTheGeometryDoesNotGiveAreANote) {
  const std::string hf = read_file(x2qtest::fixture_dir() / "driver" / "hf.log");
  const std::string thermo = " - Thermochemistry -\n";
  for (const char* printed : {"2.76836", "2.90000"}) {
    SCOPED_TRACE(printed);
    std::string log = hf;
    log.insert(log.find(thermo) + thermo.size(),
               " Principal axes and moments of inertia in atomic units:\n"
               "                           1         2         3\n"
               "     Eigenvalues --     0.00000   " +
                   std::string(printed) + "   " + printed + "\n");
    write_file("hf.log", log);
    const auto r = run({"hf.log"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    if (std::string(printed) == "2.76836") {
      EXPECT_EQ(r.err.find("note"), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find("x2quindarol: note: 'hf.log': principal moments 0.0000 0.7752 0.7752 amu A^2 from the "
                           "geometry, 0.0000 0.8121 0.8121 printed by the program with its thermochemistry: not the "
                           "geometry (or not the masses) it used"),
                std::string::npos)
          << r.err;
    }
  }
}

// planar_chex.log prints three negative frequencies on its first line: all
// three are imaginary, none reaches kortal (which stops on a frequency that is
// not positive), and the note counts them all.
TEST_F(Trusted, EveryNegativeFrequencyOfALineIsLeftOutAndCounted) {
  REALWORLD_OR_SKIP();
  if (!fs::exists(x2qtest::bin_dir() / "kortal")) GTEST_SKIP() << "kortal stand-in not built";
  fs::create_symlink(x2qtest::realworld_dir() / "planar_chex.log", "planar_chex.log");
  fs::remove("tools/kortal");
  fs::create_symlink(x2qtest::bin_dir() / "kortal", "tools/kortal");
  const auto r = run({"planar_chex.log"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("x2quindarol: note: 'planar_chex.log' has 3 imaginary frequencies; all are left out"),
            std::string::npos)
      << r.err;
  const auto vibs = lines_of(read_file("planar_chex.vibs"));
  int vib_lines = 0;
  for (const std::string& l : vibs)
    if (l.find("   vib   ") != std::string::npos) {
      ++vib_lines;
      EXPECT_GT(std::stod(l.substr(12, 12)), 0.0) << l;
    }
  EXPECT_EQ(vib_lines, 3 * 18 - 6 - 3);
}
