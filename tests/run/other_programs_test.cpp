// The outputs of ORCA, Q-Chem, Psi4, NWChem, Molpro and TeraChem through the whole program: one
// file at a time, in batches beside Gaussian logs, and through the check, held
// against what each output prints, read here by a parse of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#include "support/tools_folder.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using x2qtest::lines_of;
using x2qtest::read_file;
using x2qtest::words;
using x2qtest::write_file;

namespace {

// The numbers after `key` on every line that starts (after blanks) with it.
std::vector<double> numbers_after(const std::string& text, const std::string& key) {
  std::vector<double> out;
  for (const std::string& l : lines_of(text)) {
    const auto at = l.find_first_not_of(' ');
    if (at == std::string::npos || l.compare(at, key.size(), key) != 0) continue;
    for (const std::string& w : words(l.substr(at + key.size()))) out.push_back(std::stod(w));
  }
  return out;
}

// Each program's own list of vibrational frequencies (cm-1), as it prints them.
// None of these files has an imaginary mode; the modes a program prints for the
// translations and rotations (zeros) are left out.
std::vector<double> orca_frequencies(const std::string& text) {
  static const std::regex row(R"(^\s*\d+:\s+(-?\d+\.\d+) cm\*\*-1.*$)");
  std::vector<double> out;
  bool in_block = false;
  for (const std::string& l : lines_of(text)) {
    if (l == "VIBRATIONAL FREQUENCIES") in_block = true;
    if (l == "NORMAL MODES") in_block = false;
    std::smatch m;
    if (in_block && std::regex_match(l, m, row) && std::stod(m[1]) != 0.0) out.push_back(std::stod(m[1]));
  }
  return out;
}
std::vector<double> qchem_frequencies(const std::string& text) { return numbers_after(text, "Frequency:"); }
std::vector<double> psi4_frequencies(const std::string& text) { return numbers_after(text, "Freq [cm^-1]"); }
// NWChem's projected frequencies: the six of translation and rotation print as 0.00.
std::vector<double> nwchem_frequencies(const std::string& text) {
  std::vector<double> out;
  for (double v : numbers_after(text, "P.Frequency"))
    if (std::abs(v) >= 0.5) out.push_back(v);
  return out;
}

struct QmFile {
  const char* file;
  const char* program;
  std::function<std::vector<double>(const std::string&)> frequencies;
  const char* sigma_line;  // what the program prints with its symmetry number
  std::size_t modes;       // 3N - 6
};

const std::vector<QmFile>& qm_files() {
  static const std::vector<QmFile> files = {
      {"dvb_ir_orca5.out", "ORCA", orca_frequencies, "Symmetry Number:", 54},
      {"dvb_ir_qchem54.out", "Q-Chem", qchem_frequencies, "Rotational Symmetry Number is", 54},
      {"water_ir_qchem54.out", "Q-Chem", qchem_frequencies, "Rotational Symmetry Number is", 3},
      {"dvb_ir_rks_psi4_17.out", "Psi4", psi4_frequencies, "(symmetry no. =", 54},
      {"dvb_ir_nwchem70.out", "NWChem", nwchem_frequencies, "(symmetry #", 54},
  };
  return files;
}

// The same output without its symmetry number: the line (ORCA, Q-Chem) or the
// parenthesis (Psi4, NWChem) that states it is taken out.
std::string without_symmetry_number(const std::string& text, const std::string& key) {
  std::string out;
  int removed = 0;
  for (const std::string& l : lines_of(text)) {
    const auto at = l.find(key);
    if (at == std::string::npos) {
      out += l + "\n";
    } else if (key[0] == '(') {
      out += l.substr(0, at) + l.substr(l.find(')', at) + 1) + "\n";
      ++removed;
    } else {
      ++removed;
    }
  }
  if (removed != 1)
    throw std::runtime_error("expected one symmetry-number statement, found " + std::to_string(removed));
  return out;
}

// The symmetry number as the output prints it.
int printed_sigma(const std::string& text, const std::string& key) {
  for (const std::string& l : lines_of(text)) {
    const auto at = l.find(key);
    if (at == std::string::npos) continue;
    std::string rest = l.substr(at + key.size());
    rest.erase(0, rest.find_first_of("0123456789"));
    return std::stoi(rest);
  }
  return 0;
}

// Frequencies of the .vibs copy, from its "vib" lines.
std::vector<double> vibs_frequencies(const std::string& base) {
  std::vector<double> out;
  for (const std::string& l : lines_of(read_file(base + ".vibs"))) {
    const auto w = words(l);
    if (w.size() >= 3 && w[1] == "vib") out.push_back(std::stod(w[2]));
  }
  return out;
}

using x2qtest::notes_of;

class OtherPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* p : {"pelvoran", "kortal", "vimbre"})
      if (!fs::exists(x2qtest::bin_dir() / p)) GTEST_SKIP() << p << " stand-in not built";
  }
  // A fresh folder with the stand-ins on PATH for each run.
  struct Folder {
    x2qtest::TempCwd cwd;
    Folder() { x2qtest::make_suite_tools(); }
    x2qtest::RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
      return x2qtest::run_with_tools(cwd.path(), args, input);
    }
    // A batch of Gaussian's dvb.log as the WELL and every other program's
    // output as a PROD.
    x2qtest::RunResult run_mixed_batch() {
      fs::create_symlink(x2qtest::gaussian_dir() / "dvb.log", "dvb.log");
      std::string cfg =
          " KCAL\r\n 1\r\n 298.15\r\n BAR\r\n 1\r\n 1\r\n 10    400     900     50000\r\n 1 dvb.log WELL\r\n";
      int i = 2;
      for (const QmFile& q : qm_files()) {
        fs::create_symlink(x2qtest::qm_dir() / q.file, q.file);
        cfg += " " + std::to_string(i++) + " " + q.file + " PROD\r\n";
      }
      write_file("sorvantelic.cfg", cfg);
      return run({}, "n\n");
    }
  };
};

const char* const kCopies[] = {".coords", ".coords.out", ".vibs", ".therm", ".therm.out"};

}  // namespace

// Every output on its own: the run completes, the copies are there, the .vibs
// frequencies are the program's, and the program's symmetry number is kept;
// the same output with its symmetry number taken out gets the geometry's
// (C2h: 2, C2v: 2) with a note naming the program.
TEST_F(OtherPrograms, EachOutputRunsOnItsOwn) {
  QM_OR_SKIP();
  for (const QmFile& q : qm_files()) {
    SCOPED_TRACE(q.file);
    const std::string text = read_file(x2qtest::qm_dir() / q.file);
    const std::string base = fs::path(q.file).stem().string();
    const std::vector<double> want = q.frequencies(text);
    ASSERT_EQ(want.size(), q.modes);
    const int sigma = printed_sigma(text, q.sigma_line);
    ASSERT_EQ(sigma, 2);
    for (const bool printed : {true, false}) {
      SCOPED_TRACE(printed ? "as printed" : "without its symmetry number");
      Folder f;
      if (printed)
        fs::create_symlink(x2qtest::qm_dir() / q.file, q.file);
      else
        write_file(q.file, without_symmetry_number(text, q.sigma_line));
      const auto r = f.run({q.file});
      ASSERT_EQ(r.status, 0) << r.err;
      for (const char* end : kCopies) EXPECT_TRUE(fs::exists(base + end)) << base + end;
      const std::vector<double> got = vibs_frequencies(base);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.5e-4) << "mode " << i + 1;
      EXPECT_EQ(words(lines_of(read_file(base + ".therm")).at(9)).at(0), std::to_string(sigma));
      const auto notes = notes_of(r.err);
      const std::string note = std::string("x2quindarol: note: '") + q.file + "': " + q.program +
                               " printed no rotational symmetry number; the geometry's, 2 (" +
                               (q.modes == 3 ? "C2v" : "C2h") + "), is used";
      EXPECT_EQ(std::count(notes.begin(), notes.end(), note), printed ? 0 : 1) << r.err;
    }
  }
}

// Divinylbenzene from Gaussian and from each other program in one batch: it
// completes, each .vibs holds its own program's frequencies, and the batch says
// that the programs differ.
TEST_F(OtherPrograms, BatchMixedWithAGaussianLog) {
  QM_OR_SKIP();
  GAUSSIAN_OR_SKIP();
  Folder f;
  const auto r = f.run_mixed_batch();
  // The template cuts the four names to one: a warning naming them.
  ASSERT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("x2quindarol: warning: quindarol.dat: the well and product names dvb_ir_orca5, "
                       "dvb_ir_qchem54, dvb_ir_rks_psi4_17, dvb_ir_nwchem70 are all cut to 'dvb_ir_'"),
            std::string::npos)
      << r.err;
  for (const QmFile& q : qm_files()) {
    SCOPED_TRACE(q.file);
    const std::string base = fs::path(q.file).stem().string();
    for (const char* end : kCopies) EXPECT_TRUE(fs::exists(base + end)) << base + end;
    EXPECT_EQ(vibs_frequencies(base).size(), q.modes);
    EXPECT_EQ(vibs_frequencies(base), q.frequencies(read_file(q.file)));
  }
  const auto notes = notes_of(r.err);
  std::size_t programs = 0;
  for (const std::string& n : notes) {
    if (n.find("different programs") == std::string::npos) continue;
    ++programs;
    for (const char* p : {"Gaussian", "ORCA", "Q-Chem", "Psi4", "NWChem"}) EXPECT_NE(n.find(p), std::string::npos) << n;
  }
  EXPECT_EQ(programs, 1u) << r.err;
}

// Water from Q-Chem beside methane and ammonia from Gaussian at another level
// of theory: both differences are noted.
TEST_F(OtherPrograms, BatchAcrossProgramsAndLevels) {
  QM_OR_SKIP();
  GAUSSIAN_OR_SKIP();
  Folder f;
  for (const char* g : {"ch4.log", "nh3.log"}) fs::create_symlink(x2qtest::gaussian_dir() / g, g);
  fs::create_symlink(x2qtest::qm_dir() / "water_ir_qchem54.out", "water_ir_qchem54.out");
  write_file("sorvantelic.cfg",
             " KCAL\r\n 1\r\n 298.15\r\n BAR\r\n 1\r\n 1\r\n 10    400     900     50000\r\n"
             " 1 ch4.log WELL\r\n 2 water_ir_qchem54.out PROD\r\n 3 nh3.log PROD\r\n");
  const auto r = f.run({}, "n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto notes = notes_of(r.err);
  ASSERT_EQ(notes.size(), 3u) << r.err;
  EXPECT_EQ(notes[0], "x2quindarol: note: the species come from different programs: Gaussian, Q-Chem");
  EXPECT_NE(notes[1].find("different levels of theory ("), std::string::npos);
  EXPECT_NE(notes[1].find("B3LYP/STO-3G"), std::string::npos) << notes[1];
  EXPECT_EQ(notes[2] + "\n", x2qtest::kRerunNote);
}

// All six divinylbenzene and water outputs are B3LYP/STO-3G: their route
// sections say so in different letter cases, which is no difference of level.
TEST_F(OtherPrograms, OneLevelInDifferentLetterCasesIsNoDifference) {
  QM_OR_SKIP();
  GAUSSIAN_OR_SKIP();
  Folder f;
  const auto r = f.run_mixed_batch();
  ASSERT_EQ(r.status, 1) << r.err;  // the names cut alike in the template
  for (const std::string& n : notes_of(r.err)) EXPECT_EQ(n.find("different levels of theory"), std::string::npos) << n;

  std::vector<std::string> args = {"--check", "--json", "dvb.log"};
  for (const QmFile& q : qm_files()) args.push_back(q.file);
  const json j = json::parse(f.run(args).out);
  for (const json& finding : j.at("findings")) EXPECT_NE(finding.at("code"), "levels-differ") << finding.dump();
}

// Divinylbenzene at several levels of theory from five programs is one
// molecule: C2h, symmetry number 2, C10H10 from every reader; each program that
// prints a symmetry number printed 2.
TEST_F(OtherPrograms, DivinylbenzeneIsOneMoleculeToEveryReader) {
  QM_OR_SKIP();
  GAUSSIAN_OR_SKIP();
  Folder f;
  std::vector<std::string> args = {"--check", "--json", (x2qtest::gaussian_dir() / "dvb.log").string()};
  for (const QmFile& q : qm_files())
    if (q.modes == 54) args.push_back((x2qtest::qm_dir() / q.file).string());
  ASSERT_EQ(args.size(), 7u);
  const auto r = f.run(args);
  ASSERT_LE(r.status, 1) << r.err;
  const json j = json::parse(r.out);
  ASSERT_EQ(j.at("species").size(), 5u);
  std::set<std::string> programs;
  for (const json& s : j["species"]) {
    SCOPED_TRACE(s.at("file").get<std::string>());
    ASSERT_TRUE(s.at("read").get<bool>()) << s.dump();
    programs.insert(s.at("program").get<std::string>());
    EXPECT_EQ(s["stoichiometry"], "C10H10");
    EXPECT_EQ(s["atoms"], 20);
    EXPECT_EQ(s["symmetry"]["geometry"]["point_group"], "C2h");
    EXPECT_EQ(s["symmetry"]["geometry"]["symmetry_number"], 2);
    EXPECT_EQ(s["symmetry"]["geometry"]["chiral"], false);
    EXPECT_EQ(s["symmetry"]["output"]["symmetry_number"], 2);
    EXPECT_EQ(s["symmetry"]["optical_isomers"], 1);
  }
  EXPECT_EQ(programs, (std::set<std::string>{"Gaussian", "ORCA", "Q-Chem", "Psi4", "NWChem"}));
}

// Molpro's and TeraChem's outputs through a run: the .vibs frequencies are
// the ones each lists, and the symmetry number is Molpro's factor where it
// prints one, else the geometry's with a note; TeraChem's printed one (not the
// molecule's) is never taken. A Molpro single point is refused as what it is.
TEST_F(OtherPrograms, MolproAndTerachemRunOnTheirOwn) {
  QM_OR_SKIP();
  // The rows under each program's own list heading.
  const auto listed = [](const std::string& text, const std::string& heading, std::size_t column) {
    std::vector<double> out;
    bool in = false;
    for (const std::string& l : lines_of(text)) {
      const auto w = words(l);
      if (l.find(heading) != std::string::npos) {
        in = true;
      } else if (in && w.size() > column && std::isdigit(static_cast<unsigned char>(w[0][0]))) {
        out.push_back(std::stod(w[column]));
      } else if (in && !out.empty()) {
        break;
      }
    }
    return out;
  };
  struct Case {
    const char* file;
    const char* heading;
    std::size_t column;
    int sigma;
    const char* note;  // "" for none
  };
  const Case cases[] = {
      {"dvb_ir_molpro2012.out", "     Vibration        Wavenumber", 1, 2,
       "Molpro printed no rotational symmetry number; the geometry's, 2 (C2h), is used"},
      // Molpro ran in C1 and printed 1: kept, and the run says the geometry has more.
      {"ch2o_freq_molpro2015.out", "     Vibration        Wavenumber", 1, 1,
       "the output gives rotational symmetry number 1, the geometry has 2 (C2v); the output's is used "
       "(--symmetry=geometry uses the geometry's)"},
      {"ethylamine_freq_terachem19.out", "Mode      Eigenvalue(AU)", 2, 1,
       "TeraChem's printed rotational symmetry number, 2, is not the molecule's; the geometry's, 1 (Cs), is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Folder f;
    fs::create_symlink(x2qtest::qm_dir() / c.file, c.file);
    const auto r = f.run({c.file});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string base = fs::path(c.file).stem().string();
    for (const char* end : kCopies) EXPECT_TRUE(fs::exists(base + end)) << base + end;
    const std::vector<double> want = listed(read_file(c.file), c.heading, c.column);
    const std::vector<double> got = vibs_frequencies(base);
    ASSERT_EQ(got.size(), want.size());
    ASSERT_FALSE(want.empty());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.5e-4) << "mode " << i + 1;
    EXPECT_EQ(words(lines_of(read_file(base + ".therm")).at(9)).at(0), std::to_string(c.sigma));
    const auto notes = notes_of(r.err);
    if (*c.note)
      EXPECT_EQ(notes, std::vector<std::string>{std::string("x2quindarol: note: '") + c.file + "': " + c.note});
    else
      EXPECT_TRUE(notes.empty()) << r.err;
  }
  Folder f;
  fs::create_symlink(x2qtest::qm_dir() / "ch4_sp_molpro.out", "ch4_sp_molpro.out");
  const auto r = f.run({"ch4_sp_molpro.out"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("ch4_sp_molpro.out: not a frequency calculation"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("ch4_sp_molpro.therm"));
}
