// --scale on real logs: the frequencies kortal and vimbre get and the E+ZPE of
// the energies list, held against the log's own printed lines and the
// published factors typed here from their papers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#include "support/tools_folder.hpp"

namespace fs = std::filesystem;
using x2qtest::lines_of;
using x2qtest::read_file;
using x2qtest::words;

namespace {

// What a log prints: its frequencies (a negative first value of a line is the
// imaginary one the run leaves out), its ZPE, E+ZPE and CBS-QB3 0 K lines.
struct Printed {
  std::vector<double> freqs;
  double zpe = 0, ezpe = 0, cbs0 = 0;
};
Printed printed(const fs::path& log) {
  std::ifstream in(log);
  Printed p;
  for (std::string l; std::getline(in, l);) {
    const auto w = words(l);
    if (l.rfind(" Frequencies --", 0) == 0)
      for (std::size_t i = 2; i < w.size(); ++i)
        if (i > 2 || std::stod(w[i]) > 0) p.freqs.push_back(std::stod(w[i]));
    if (l.rfind(" Zero-point correction=", 0) == 0) p.zpe = std::stod(w.at(2));
    if (l.rfind(" Sum of electronic and zero-point Energies=", 0) == 0) p.ezpe = std::stod(w.at(6));
    if (const auto at = l.find("CBS-QB3 (0 K)="); at != std::string::npos) p.cbs0 = std::stod(l.substr(at + 14));
  }
  return p;
}

// The vibrations of a .therm copy, as written.
std::vector<double> therm_freqs(const std::string& base) {
  std::vector<double> out;
  for (const std::string& l : lines_of(read_file(base + ".therm")))
    if (const auto w = words(l); w.size() > 2 && w[1] == "vib") out.push_back(std::stod(w[2]));
  return out;
}
double energies_value() { return std::stod(words(read_file("energies")).at(1)); }

class Scale : public ::testing::Test {
 protected:
  void SetUp() override {
    GAUSSIAN_OR_SKIP();
    if (!x2qtest::make_suite_tools()) GTEST_SKIP() << "the suite's stand-ins are not built";
    for (const char* f : {"ch4.log", "c2h4.log"}) fs::create_symlink(x2qtest::gaussian_dir() / f, f);
  }
  x2qtest::TempCwd tmp_;
};

}  // namespace

TEST_F(Scale, FrequenciesAndZeroPointEnergyOfRealLogs) {
  // CBS-QB3's frequency step, B3LYP/CBSB7: 0.99 for both (Montgomery et al.,
  // J. Chem. Phys. 110, 2822 (1999)); ch4 asked for 0.95.
  struct Case {
    const char* base;
    std::vector<std::string> options;
    double freq, zpe;
    bool composite;
  };
  const Case cases[] = {
      {"c2h4", {"--scale=auto"}, 0.99, 0.99, false},
      {"c2h4", {"--scale=auto", "--energy=composite"}, 0.99, 0.99, true},
      {"ch4", {"--scale=0.95"}, 0.95, 0.95, false},
      {"ch4", {"--scale", "1"}, 1.0, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " " + c.options.front() + (c.composite ? " composite" : ""));
    std::vector<std::string> args = c.options;
    args.push_back(std::string(c.base) + ".log");
    const auto r = x2qtest::run_with_tools(tmp_.path(), args, "");
    ASSERT_EQ(r.status, 0) << r.err;
    const Printed p = printed(x2qtest::gaussian_dir() / (std::string(c.base) + ".log"));
    const auto got = therm_freqs(c.base);
    ASSERT_EQ(got.size(), p.freqs.size());
    ASSERT_FALSE(got.empty());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.freq * p.freqs[i], 6e-5) << i;
    // E+ZPE is E(elec) + s ZPE; a composite energy stays as printed.
    const double want = c.composite ? p.cbs0 : p.ezpe - p.zpe + c.zpe * p.zpe;
    EXPECT_NEAR(energies_value(), want, 1.5e-6);
    const auto notes = x2qtest::notes_of(r.err);
    const auto has = [&notes](const std::string& text) {
      for (const std::string& n : notes)
        if (n.find(text) != std::string::npos) return true;
      return false;
    };
    EXPECT_TRUE(has("'" + std::string(c.base) + ".log': frequencies scaled by ")) << r.err;
    EXPECT_EQ(has("zero-point energy scaled by"), !c.composite) << r.err;
    EXPECT_EQ(has("composite energy has its own zero-point energy and is not scaled"), c.composite) << r.err;
  }
}

// A level with no published factors: a warning, and nothing scaled.
TEST_F(Scale, UnknownLevelWithAutoIsAWarning) {
  const auto r = x2qtest::run_with_tools(tmp_.path(), {"--scale=auto", "ch4.log"}, "");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("x2quindarol: warning: 'ch4.log': no published scale factors for the level of theory "
                       "B2PLYPD3-FC/def2TZVP: frequencies and ZPE not scaled"),
            std::string::npos)
      << r.err;
  const Printed p = printed(x2qtest::gaussian_dir() / "ch4.log");
  const auto got = therm_freqs("ch4");
  ASSERT_EQ(got.size(), p.freqs.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], p.freqs[i], 6e-5);
  EXPECT_NEAR(energies_value(), p.ezpe, 1e-9);
}
