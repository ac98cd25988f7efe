// Hostile and broken input through the built program: what the user sees, the
// exit status, and that nothing the user already had is lost or replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using x2qtest::read_file;
using x2qtest::write_file;

namespace {

const std::string& kKeep = x2qtest::kKeepCfg;
const std::string kNoCharge = " Impossible to find CHARGE and MULTIPLICITY or         Stoichiometry\n";
const std::string kNoEnergy = " Impossible to find MASS, ESN and ZPE\n";
const std::string kNotFreq = "   WARNING \n   It does not seem a frequencies calculation output file. \n";
// What no program wrote (no banner, no line a reader starts from): the Gaussian
// reader's message on standard output, and the file's kind on standard error, once.
const std::string kNotAnOutputErr =
    "x2quindarol: 'w.log': not a frequency-calculation output of a program x2quindarol reads (Gaussian, ORCA, "
    "Q-Chem, Psi4, NWChem, Molpro, TeraChem)\n";
const std::string kNoWells = " Impossible to find wells. Check your                 sorvantelic.cgf file\n";

const std::vector<std::string> kHeader = {
    " KCAL", "           1", " 298", " BAR ", "           1", " 1", " 10    400     900     50000"};

using x2qtest::lf;
using x2qtest::progress;

std::string fixture(const std::string& name) { return read_file(x2qtest::fixture_dir() / "badinput" / name); }

// The text up to the start of the line holding `key`, moved on by `more` lines.
std::string cut_at(const std::string& text, const std::string& key, int more = 0) {
  std::size_t at = text.find(key);
  if (at == std::string::npos) throw std::runtime_error("no " + key + " in the fixture");
  at = text.rfind('\n', at) + 1;
  for (int i = 0; i < more; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

// Bytes of every value, NUL and line ends among them, the same on every run.
std::string garbage(std::size_t n) {
  std::string s;
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s += static_cast<char>(x >> 24);
  }
  return s;
}

// NUL, bytes above 127, a lone CR and a CR LF: two lines.
const char kGarbageBytes[] = "\x00\x01\xff\xfe Charge\x00 = 0\r\r\n";
const std::string kGarbageCfg(kGarbageBytes, sizeof kGarbageBytes - 1);

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* p : {"pelvoran", "kortal", "vimbre"})
      if (!fs::exists(x2qtest::bin_dir() / p)) GTEST_SKIP() << p << " stand-in not built";
    tools_ = fs::absolute("tools");
    fs::create_directory(tools_);
    for (const char* p : {"pelvoran", "kortal", "vimbre"}) fs::create_symlink(x2qtest::bin_dir() / p, tools_ / p);
    // Commands a shell would find in the injected names; each leaves a mark.
    for (const char* p : {"a", "b", "x"}) {
      const fs::path s = tools_ / p;
      write_file(s, std::string("#!/bin/sh\ntouch ") + (tools_.parent_path() / "ran-").string() + p + "\n");
      ::chmod(s.c_str(), 0755);
    }
  }
  x2qtest::RunResult run(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> argv = {(x2qtest::bin_dir() / "x2quindarol").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return x2qtest::run_program(argv, input, tools_.string());
  }
  // Files of the user's that no run may touch: copies of another species, and
  // a configuration file in single-file mode.
  std::map<std::string, std::string> seed_user_files(bool with_cfg) {
    std::map<std::string, std::string> had;
    for (const char* end : {".coords", ".coords.out", ".vibs", ".therm", ".therm.out"})
      had[std::string("keep") + end] = std::string("hand-edited ") + end + "\r\nsecond line\r\n";
    if (with_cfg) had["sorvantelic.cfg"] = "hand-made, not for single-file runs\r\n";
    for (const auto& [name, bytes] : had) write_file(name, bytes);
    return had;
  }
  void expect_kept(const std::map<std::string, std::string>& had) {
    for (const auto& [name, bytes] : had) {
      ASSERT_TRUE(fs::exists(name)) << name << " was removed";
      EXPECT_EQ(read_file(name), bytes) << name << " was changed";
    }
  }
  void expect_nothing_ran() {
    for (const char* p : {"a", "b", "x"})
      EXPECT_FALSE(fs::exists(tools_.parent_path() / (std::string("ran-") + p))) << "the shell ran " << p;
  }
  fs::path tools_;
  x2qtest::TempCwd tmp_;
};

struct Case {
  const char* what;
  std::function<void()> make;     // prepares the working folder
  std::vector<std::string> args;  // empty: a batch over the folder's sorvantelic.cfg
  std::string out;                // standard output (after the overwrite question in a batch)
  std::string err;
  int status;
  bool companions_written;  // pelvoran.dat exists after the run
};

}  // namespace

TEST_F(BadInput, SingleFileCatalogue) {
  const std::string good = fixture("water.log");
  const auto log = [](const std::string& bytes) { return [bytes] { write_file("w.log", bytes); }; };
  const std::string eof_freq =
      "x2quindarol: end of file before the Temperature line that ends the frequencies in 'w.log'\n";
  const std::string kNoChargeErr =
      "x2quindarol: 'w.log': Impossible to find CHARGE and MULTIPLICITY or         Stoichiometry\n";
  std::vector<Case> cases = {
      {"empty file", log(""), {"w.log"}, kNoCharge, kNotAnOutputErr, 1, false},
      {"binary garbage", log(garbage(4096)), {"w.log"}, kNoCharge, kNotAnOutputErr, 1, false},
      {"cut before the charge line", log(cut_at(good, " Charge =")), {"w.log"}, kNoCharge, kNoChargeErr, 1, false},
      {"cut before the stoichiometry",
       log(cut_at(good, " Stoichiometry")),
       {"w.log"},
       kNoCharge,
       kNoChargeErr,
       1,
       false},
      {"cut inside an orientation table",
       log(cut_at(good, "Input orientation:", 6)),
       {"w.log"},
       kNoCharge,
       kNoChargeErr,
       1,
       false},
      {"cut inside the frequency block", log(cut_at(good, " Red. masses")), {"w.log"}, "", eof_freq, 2, false},
      // Another program's reader says what it lacks once, on standard error.
      // Modes that cannot be read stop nothing; what the run needs after them does.
      {"an ORCA output cut inside its normal modes",
       log(read_file(x2qtest::fixture_dir() / "orca" / "water_optfreq.out").substr(0, 3000)),
       {"w.log"},
       "",
       "x2quindarol: w.log line 55: no THERMOCHEMISTRY after the frequencies (truncated)\n",
       1,
       false},
      {"cut before the energy line",
       log(cut_at(good, " Sum of electronic")),
       {"w.log"},
       kNoEnergy,
       "x2quindarol: 'w.log': Impossible to find MASS, ESN and ZPE\n",
       1,
       false},
      {"optimisation only", log(fixture("optonly.log")), {"w.log"}, "", eof_freq, 2, false},
      {"no such file",
       [] {},
       {"missing.log"},
       "",
       "x2quindarol: cannot open 'missing.log' for reading: No such file or directory\n",
       2,
       false},
      {"a directory in place of the file",
       [] { fs::create_directory("w.log"); },
       {"w.log"},
       "",
       "x2quindarol: cannot open 'w.log' for reading: Is a directory\n",
       2,
       false},
  };
  if (::geteuid() != 0) {
    cases.push_back({"unreadable file",
                     [good] {
                       write_file("w.log", good);
                       ::chmod("w.log", 0);
                     },
                     {"w.log"},
                     "",
                     "x2quindarol: cannot open 'w.log' for reading: Permission denied\n",
                     2,
                     false});
  }
  // Scratch files and copies are new files in place of what stood at their
  // names: a link planted there (here to a full disk) is replaced, not written through.
  if (fs::exists("/dev/full")) {
    cases.push_back({"a link to a full disk at kortal.dat",
                     [good] {
                       write_file("w.log", good);
                       fs::create_symlink("/dev/full", "kortal.dat");
                     },
                     {"w.log"},
                     "",
                     "",
                     0,
                     true});
    cases.push_back({"a link to a full disk at a copy",
                     [good] {
                       write_file("w.log", good);
                       fs::create_symlink("/dev/full", "w.vibs");
                     },
                     {"w.log"},
                     "",
                     "",
                     0,
                     true});
  }
  // A FIFO or a device in place of the log is a failure naming it, not a wait.
  cases.push_back({"a FIFO in place of the log",
                   [] { ::mkfifo("w.log", 0644); },
                   {"w.log"},
                   "",
                   "x2quindarol: cannot read 'w.log': not a regular file (a FIFO, a device or a socket)\n",
                   2,
                   false});
  cases.push_back({"a device in place of the log",
                   [] {},
                   {"/dev/zero"},
                   "",
                   "x2quindarol: cannot read '/dev/zero': not a regular file (a FIFO, a device or a socket)\n",
                   2,
                   false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd cwd;
    c.make();
    const auto had = seed_user_files(true);
    const std::string input = fs::is_regular_file("w.log") ? read_file("w.log") : std::string();
    const auto r = run(c.args, "");
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
    // A log that lacks what the extraction needs fails before any companion file.
    EXPECT_EQ(fs::exists("pelvoran.dat"), c.companions_written);
    EXPECT_EQ(fs::exists("w.coords"), c.companions_written);
    expect_kept(had);
    if (fs::is_regular_file("w.log")) {
      EXPECT_EQ(read_file("w.log"), input) << "the log itself changed";
    }
    for (const char* link : {"kortal.dat", "w.vibs"}) EXPECT_FALSE(fs::is_symlink(link)) << link;
    if (c.companions_written) {
      EXPECT_TRUE(fs::is_regular_file("w.vibs"));
      EXPECT_TRUE(fs::is_regular_file("kortal.dat"));
    }
    if (c.status == 1 && c.companions_written) {
      EXPECT_TRUE(fs::exists("w.therm.out")) << "the run went on after the warning";
    }
  }
}

TEST_F(BadInput, BatchCatalogue) {
  const std::string good = fixture("water.log");
  // A good well first, then the entry under test as a product.
  const auto batch = [good](const std::string& bad_name, const std::string& bad_bytes) {
    return [=] {
      write_file("w.log", good);
      if (!bad_bytes.empty()) write_file(bad_name, bad_bytes);
      std::vector<std::string> l = kHeader;
      l.push_back("           1   w.log   WELL");
      l.push_back("           2   '" + bad_name + "'   PROD");
      write_file("sorvantelic.cfg", x2qtest::crlf(l));
    };
  };
  const auto cfg = [good](const std::string& bytes) {
    return [=] {
      write_file("w.log", good);
      write_file("sorvantelic.cfg", bytes);
    };
  };
  std::vector<std::string> no_line2 = kHeader;
  no_line2.erase(no_line2.begin() + 1);
  no_line2.push_back(" 1 w.log WELL");
  no_line2.push_back(" 2 v.log PROD");
  std::vector<std::string> short_header(kHeader.begin(), kHeader.end() - 1);
  std::vector<std::string> word_npress = kHeader;
  word_npress[4] = " one";
  word_npress.push_back(" 1 w.log WELL");
  const std::string long_name = std::string(2000, 'y') + ".log";
  std::vector<std::string> long_entry = kHeader;
  long_entry.push_back(" 1 w.log WELL");
  long_entry.push_back(" 2 " + long_name + " PROD");

  const std::string w = progress("w");
  std::vector<Case> cases = {
      {"optimisation only",
       batch("opt.log", fixture("optonly.log")),
       {},
       w + progress("opt") + kNotFreq,
       "x2quindarol: 'opt.log': not a frequency-calculation output: no zero-point correction\n",
       1,
       true},
      {"cut before the zero-point line",
       batch("cut.log", cut_at(good, " Zero-point correction")),
       {},
       w + progress("cut") + kNotFreq,
       "x2quindarol: 'cut.log': not a frequency-calculation output: no zero-point correction\n",
       1,
       true},
      {"cut inside an orientation table",
       batch("cut.log", cut_at(good, "Input orientation:", 6)),
       {},
       w + progress("cut"),
       "x2quindarol: end of file in an orientation table in 'cut.log'\n",
       2,
       true},
      {"shell characters in a missing file's name",
       batch("a;b$(x).log", ""),
       {},
       w + progress("a;b$(x)"),
       "x2quindarol: cannot open 'a;b$(x).log' for reading: No such file or directory\n",
       2,
       true},
      {"a 2,000-character name",
       cfg(lf(long_entry)),
       {},
       w + progress(std::string(2000, 'y')),
       "x2quindarol: cannot open '" + long_name + "' for reading: File name too long\n",
       2,
       true},
      {"a directory in place of the configuration",
       [good] {
         write_file("w.log", good);
         fs::create_directory("sorvantelic.cfg");
       },
       {},
       "",
       "x2quindarol: cannot open 'sorvantelic.cfg' for reading: Is a directory\n",
       2,
       false},
      {"empty configuration",
       cfg(""),
       {},
       "",
       "x2quindarol: end of file reading 'sorvantelic.cfg' (line 1)\n",
       2,
       false},
      {"binary garbage as configuration",
       cfg(kGarbageCfg),
       {},
       "",
       "x2quindarol: end of file reading 'sorvantelic.cfg' (line 3)\n",
       2,
       false},
      // The header is one line short, so the count of pressures stands where the unit belongs.
      {"header without its second line",
       cfg(lf(no_line2)),
       {},
       " Unknown pressure unit '1' in sorvantelic.cfg: use TOR, ATM, BAR or MCC.\n",
       "STOP STOP\nx2quindarol: sorvantelic.cfg line 4: unknown pressure unit '1' (accepted: TOR, ATM, BAR or "
       "MCC, in any letter case)\n",
       1,
       false},
      {"a FIFO in place of the configuration",
       [] { ::mkfifo("sorvantelic.cfg", 0644); },
       {},
       "",
       "x2quindarol: cannot read 'sorvantelic.cfg': not a regular file (a FIFO, a device or a socket)\n",
       2,
       false},
      {"header of six lines",
       cfg(lf(short_header)),
       {},
       "",
       "x2quindarol: end of file reading 'sorvantelic.cfg' (line 7)\n",
       2,
       false},
      {"a word for the number of pressures",
       cfg(lf(word_npress)),
       {},
       w,
       "x2quindarol: bad value in 'sorvantelic.cfg' line 5: 'one'; no template was written\n",
       2,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x2qtest::TempCwd cwd;
    c.make();
    auto had = seed_user_files(false);
    if (fs::is_regular_file("sorvantelic.cfg")) had["sorvantelic.cfg"] = read_file("sorvantelic.cfg");
    const auto r = run(c.args, "n\n");
    EXPECT_EQ(r.out, kKeep + c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(fs::exists("pelvoran.dat"), c.companions_written);
    expect_kept(had);
    expect_nothing_ran();
  }
}

// Names are plain file names: blanks and shell characters reach the file
// system as they stand, and the copies carry them whole.
class ShellNames : public BadInput {
 protected:
  void SetUp() override {
    BadInput::SetUp();
    if (IsSkipped()) return;
    const std::string good = fixture("water.log");
    for (const auto& n : names_) write_file(n + ".log", good);
    std::vector<std::string> l = kHeader;
    l.push_back(" 1 'a;b$(x).log' WELL");
    l.push_back(" 2 'my mol.log' PROD");
    l.push_back(" 3 \"q;`x`|b&&a.log\" PROD");
    write_file("sorvantelic.cfg", x2qtest::crlf(l));
    had_ = seed_user_files(false);
    had_["sorvantelic.cfg"] = read_file("sorvantelic.cfg");
    r_ = run({}, "n\n");
  }
  const std::vector<std::string> names_ = {"a;b$(x)", "my mol", "q;`x`|b&&a"};
  std::map<std::string, std::string> had_;
  x2qtest::RunResult r_;
};

TEST_F(ShellNames, AreNeverRunAndGetWholeCopies) {
  EXPECT_EQ(r_.out.substr(0, kKeep.size() + 3 * 41),
            kKeep + progress(names_[0]) + progress(names_[1]) + progress(names_[2]));
  for (const auto& n : names_) {
    SCOPED_TRACE(n);
    for (const char* end : {".coords", ".coords.out", ".vibs", ".therm", ".therm.out"})
      EXPECT_TRUE(fs::is_regular_file(n + end)) << end;
  }
  // The same log under three names: the same vibrations and rotors.
  const auto block = [](const std::string& vibs) { return vibs.substr(vibs.find("vib")); };
  EXPECT_EQ(block(read_file("my mol.vibs")), block(read_file("a;b$(x).vibs")));
  EXPECT_EQ(block(read_file("q;`x`|b&&a.vibs")), block(read_file("a;b$(x).vibs")));
  expect_kept(had_);
  expect_nothing_ran();
}

// The species line of a .therm copy carries the base name unquoted; the
// template must still read the relative energy behind it.
TEST_F(ShellNames, ReachTheTemplate) {
  EXPECT_EQ(r_.err, x2qtest::kRerunNote);
  EXPECT_EQ(r_.status, 0);
  ASSERT_TRUE(fs::exists("quindarol.dat"));
  const std::string dat = read_file("quindarol.dat");
  // The same log three times: every relative energy is zero.
  for (const char* line :
       {"\r\n 1 'a;b$(x)'                0.0000    1.4308   2  1  1  \r\n",
        "\r\n 2  'my mol'                 0.0000\r\n", "\r\n 3 'q;`x`|b'                 0.0000\r\n"})
    EXPECT_NE(dat.find(line), std::string::npos) << line << dat;
}

// CR LF and lone-CR line ends, and 2,000-character lines, in the log and in
// the configuration give the same run as plain LF files.
TEST_F(BadInput, LineEndsAndLongLinesWorkLikePlainFiles) {
  const std::string good = fixture("water.log");
  const std::string long_text(2000, 'x');
  const auto with_ends = [](const std::string& text, const std::string& end) {
    std::string s;
    for (char ch : text) s += ch == '\n' ? end : std::string(1, ch);
    return s;
  };
  std::string long_log = good;
  long_log.insert(long_log.find('\n', long_log.find(" #P")), " " + long_text);
  long_log.insert(long_log.find('\n', long_log.find(" Stoichiometry")), std::string(1990, ' ') + "!");
  std::vector<std::string> entries = kHeader;
  entries.push_back(" 1 w.log WELL");
  std::vector<std::string> long_entries = entries;
  long_entries.back() += "   " + long_text;
  long_entries.insert(long_entries.begin() + 7, std::string(2000, ' '));

  struct Variant {
    const char* what;
    std::string log, cfg;
  };
  const Variant variants[] = {
      {"LF", good, lf(entries)},
      {"CR LF", with_ends(good, "\r\n"), with_ends(lf(entries), "\r\n")},
      {"lone CR", with_ends(good, "\r"), with_ends(lf(entries), "\r")},
      {"2,000-character lines", long_log, lf(long_entries)},
  };
  const char* kept[] = {"w.coords", "w.coords.out", "w.vibs", "w.therm", "w.therm.out", "energies"};
  std::map<std::string, std::string> plain;
  std::string plain_out, plain_template;
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    x2qtest::TempCwd cwd;
    write_file("w.log", v.log);
    write_file("sorvantelic.cfg", v.cfg);
    const auto r = run({}, "n\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, x2qtest::kRerunNote);
    EXPECT_EQ(read_file("sorvantelic.cfg"), v.cfg);
    // Line 2 of the template carries a random integer from the clock.
    std::string tpl = read_file("quindarol.dat");
    const std::size_t l2 = tpl.find('\n') + 1;
    tpl.erase(l2, tpl.find('\n', l2) - l2);
    if (plain.empty()) {
      for (const char* f : kept) plain[f] = read_file(f);
      plain_out = r.out;
      plain_template = tpl;
      ASSERT_NE(plain["w.therm.out"].find("T(K)"), std::string::npos);
      continue;
    }
    for (const char* f : kept) EXPECT_EQ(read_file(f), plain[f]) << f;
    EXPECT_EQ(r.out, plain_out);
    EXPECT_EQ(tpl, plain_template);
  }
}
