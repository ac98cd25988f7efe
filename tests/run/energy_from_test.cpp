// --energy-from on the real pairs of the CH4 + NH2 = CH3 + NH3 network:
// Gaussian frequencies, Molpro CCSD(T)-F12 single points. The expected numbers
// are typed from the files' own printed lines, and checked to be there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#include "support/text_edits.hpp"
#include "support/tools_folder.hpp"

namespace fs = std::filesystem;
using x2qtest::lines_of;
using x2qtest::read_file;
using x2qtest::words;
using x2qtest::write_file;

namespace {

struct Pair {
  const char* base;
  const char* type;
  const char* sp_line;  // the single point's last "METHOD/BASIS energy=" line
  double e_sp;
  const char* zpe_line;  // the frequency log's ZPE line
  double zpe;
};

const std::vector<Pair>& pairs() {
  static const std::vector<Pair> p = {
      {"ch4", "WELL", " CCSD(T)-F12/cc-pVTZ-F12 energy=    -40.454360409024", -40.454360409024,
       " Zero-point correction=                           0.045034 (Hartree/Particle)", 0.045034},
      {"ch3", "PROD", " UCCSD(T)-F12/cc-pVTZ-F12 energy=    -39.775632797219", -39.775632797219,
       " Zero-point correction=                           0.029996 (Hartree/Particle)", 0.029996},
      {"nh2", "WELL", " UCCSD(T)-F12/cc-pVTZ-F12 energy=    -55.816746999293", -55.816746999293,
       " Zero-point correction=                           0.019122 (Hartree/Particle)", 0.019122},
      {"nh3", "PROD", " CCSD(T)-F12/cc-pVTZ-F12 energy=    -56.499778884728", -56.499778884728,
       " Zero-point correction=                           0.034451 (Hartree/Particle)", 0.034451},
      {"ts1", "TS", " UCCSD(T)-F12/cc-pVTZ-F12 energy=    -96.248817873037", -96.248817873037,
       " Zero-point correction=                           0.063681 (Hartree/Particle)", 0.063681},
  };
  return p;
}

std::map<std::string, double> energies_file() {
  std::map<std::string, double> out;
  for (const std::string& l : lines_of(read_file("energies"))) out[words(l).at(0)] = std::stod(words(l).at(1));
  return out;
}

bool has_line(const std::string& text, const std::string& line) {
  for (const std::string& l : lines_of(text))
    if (l == line) return true;
  return false;
}

class EnergyFrom : public ::testing::Test {
 protected:
  void SetUp() override {
    GAUSSIAN_OR_SKIP();
    QM_OR_SKIP();
    if (!x2qtest::make_suite_tools()) GTEST_SKIP() << "the suite's stand-ins are not built";
  }
  void link_pair(const std::string& base, const std::string& log, const std::string& sp) {
    fs::create_symlink(x2qtest::gaussian_dir() / (base + ".log"), log);
    fs::create_symlink(x2qtest::qm_dir() / (base + "_sp_molpro.out"), sp);
  }
  x2qtest::RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
    return x2qtest::run_with_tools(tmp_.path(), args, input);
  }
  x2qtest::TempCwd tmp_;
};

}  // namespace

// The whole network in a batch: each E+ZPE is the single point's energy plus
// the frequency log's ZPE, and the barrier on ts1's .therm copy follows.
TEST_F(EnergyFrom, RateDemoNetworkInABatch) {
  std::string cfg = " KCAL\r\n 1\r\n 298.15\r\n BAR\r\n 1\r\n 1\r\n 10    400     900     50000\r\n";
  int i = 1;
  for (const Pair& p : pairs()) {
    ASSERT_TRUE(has_line(read_file(x2qtest::qm_dir() / (std::string(p.base) + "_sp_molpro.out")), p.sp_line));
    ASSERT_TRUE(has_line(read_file(x2qtest::gaussian_dir() / (std::string(p.base) + ".log")), p.zpe_line));
    link_pair(p.base, std::string(p.base) + ".log", std::string(p.base) + "_sp.out");
    cfg += " " + std::to_string(i++) + " " + p.base + ".log " + p.type + "\r\n";
  }
  write_file("sorvantelic.cfg", cfg);
  const auto r = run({"--energy-from={stem}_sp.out"}, "n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto energies = energies_file();
  for (const Pair& p : pairs()) {
    SCOPED_TRACE(p.base);
    EXPECT_NEAR(energies.at(p.base), p.e_sp + p.zpe, 1e-9);
    const std::string method = words(p.sp_line).at(0);
    EXPECT_NE(
        r.err.find("'" + std::string(p.base) + ".log': the Molpro " + method + " energy of '" + p.base + "_sp.out'"),
        std::string::npos)
        << r.err;
  }
  EXPECT_EQ(r.err.find("RMSD"), std::string::npos) << "each pair is one geometry\n" << r.err;
  // ts1 against ch4, in the writer's kcal/mol per hartree: the CCSD(T)-F12
  // barrier and the reference WELL's own energy from its single point.
  const double barrier = ((pairs()[4].e_sp + pairs()[4].zpe) - (pairs()[0].e_sp + pairs()[0].zpe)) * 627.510009765625;
  EXPECT_NEAR(std::stod(lines_of(read_file("ts1.therm")).at(4).substr(18)), barrier, 2e-6);
  EXPECT_EQ(std::stod(lines_of(read_file("ch4.therm")).at(4).substr(18)), 0.0);
}

// With --scale the ZPE added is the scaled one; the Arkane layout, one folder
// a species with freq.log and sp.out, is {dir}/sp.out.
TEST_F(EnergyFrom, ScaledZeroPointEnergyAndTheFolderPattern) {
  fs::create_directory("ch4");
  link_pair("ch4", "ch4/freq.log", "ch4/sp.out");
  const Pair& ch4 = pairs()[0];
  struct Case {
    std::vector<std::string> args;
    double s;
  };
  const Case cases[] = {{{"--energy-from={dir}/sp.out", "ch4/freq.log"}, 1.0},
                        {{"--scale=0.95", "--energy-from", "{dir}/sp.out", "ch4/freq.log"}, 0.95}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    fs::remove("energies");
    const auto r = run(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(energies_file().at("ch4/freq"), ch4.e_sp + c.s * ch4.zpe, 1e-9);
  }
}

// Pairs that do not belong together stop the run, naming both files; a
// geometry a little off is a note with its RMSD.
TEST_F(EnergyFrom, MismatchedPairs) {
  link_pair("ch3", "ch3.log", "ch3_real_sp.out");
  link_pair("nh3", "nh3.log", "nh3_real_sp.out");
  link_pair("ch4", "ch4.log", "ch4_sp.out");
  fs::create_symlink(x2qtest::qm_dir() / "ch4_sp_molpro.out", "ch3_sp.out");
  fs::create_symlink(x2qtest::qm_dir() / "ch4_sp_molpro.out", "nh3_sp.out");
  // ch4's single point with its second atom moved in the bohr table.
  const std::string sp = read_file(x2qtest::qm_dir() / "ch4_sp_molpro.out");
  const std::string h2 = "   2  H       1.00   -1.224232614   -1.457069549   -0.776291933";
  write_file("near_sp.out",
             x2qtest::replaced(sp, h2, "   2  H       1.00   -1.324232614   -1.457069549   -0.776291933"));
  write_file("far_sp.out",
             x2qtest::replaced(sp, h2, "   2  H       1.00   -2.224232614   -1.457069549   -0.776291933"));
  fs::create_symlink(x2qtest::gaussian_dir() / "ch4.log", "near.log");
  fs::create_symlink(x2qtest::gaussian_dir() / "ch4.log", "far.log");
  struct Case {
    const char* log;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"ch3.log", 1, "'ch3.log' and 'ch3_sp.out' differ in multiplicity: 2 and 1"},
      {"nh3.log", 1, "'nh3.log' and 'nh3_sp.out' differ in formula: H3N and CH4"},
      {"far.log", 1, "'far.log' and 'far_sp.out' are not one geometry: RMSD 0."},
      {"near.log", 0, "x2quindarol: note: 'near.log' and 'near_sp.out': the geometries differ by RMSD 0.0"},
      {"ch4.log", 0, "the Molpro CCSD(T)-F12/cc-pVTZ-F12 energy of 'ch4_sp.out' (line 606)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    const auto r = run({"--energy-from={stem}_sp.out", c.log});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  fs::remove("ch4_sp.out");
  const auto missing = run({"--energy-from={stem}_sp.out", "ch4.log"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("'ch4_sp.out', the energy file of 'ch4.log' (--energy-from={stem}_sp.out), is missing"),
            std::string::npos)
      << missing.err;
}

// --check says what the option would give, and marks a pair a run would stop on.
TEST_F(EnergyFrom, CheckReportsWhatTheRunWouldTake) {
  link_pair("ch4", "ch4.log", "ch4_sp.out");
  link_pair("ch3", "ch3.log", "ch3_other.out");
  fs::create_symlink(x2qtest::qm_dir() / "ch4_sp_molpro.out", "ch3_sp.out");
  const auto good = run({"--check", "--energy-from={stem}_sp.out", "ch4.log"});
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_NE(good.out.find("note: --energy-from: the Molpro CCSD(T)-F12/cc-pVTZ-F12 energy of 'ch4_sp.out' (line 606), "
                          "-40.454360 hartree, plus ZPE 0.045034 gives E+ZPE -40.409326 in place of -40.438407"),
            std::string::npos)
      << good.out;
  const auto bad = run({"--check", "--energy-from={stem}_sp.out", "ch3.log"});
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_NE(bad.out.find("'ch3.log' and 'ch3_sp.out' differ in multiplicity: 2 and 1"), std::string::npos) << bad.out;
  EXPECT_FALSE(fs::exists("energies"));
}
