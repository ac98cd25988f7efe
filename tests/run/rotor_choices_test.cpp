// Runs with --rotors: the free rotor lines the stand-ins take in place of a
// torsional vibration, held against the entropies of the references (Arkane's
// hindered-rotor ethyl, NASA's table) and against a rotor line written by hand.
#include "run/rotor_choices.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "readers/read_output.hpp"
#include "support/run_text.hpp"
#include "support/scan_totals.hpp"
#include "support/test_dirs.hpp"
#include "support/tools_folder.hpp"

namespace fs = std::filesystem;
using x2qtest::lines_of;
using x2qtest::read_file;
using x2qtest::words;
using x2qtest::write_file;

namespace {

// The frequency-and-rotor block of a .therm or .vibs copy: the lines after the count line.
std::vector<std::vector<std::string>> block(const std::string& file, std::size_t count_line) {
  const auto lines = lines_of(read_file(file));
  const int n = std::stoi(words(lines.at(count_line)).at(0));
  std::vector<std::vector<std::string>> out;
  for (int k = 1; k <= n; ++k) out.push_back(words(lines.at(count_line + static_cast<std::size_t>(k))));
  return out;
}

// S at the first temperature of a vimbre report (cal/mol/K).
double entropy(const std::string& report) {
  const auto lines = lines_of(read_file(report));
  for (std::size_t k = 0; k + 1 < lines.size(); ++k)
    if (lines[k].rfind("T(K)", 0) == 0) return std::stod(words(lines[k + 1]).at(2));
  ADD_FAILURE() << "no table in " << report;
  return 0;
}

class RotorRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x2qtest::make_suite_tools()) GTEST_SKIP() << "the stand-ins are not built";
  }
  x2qtest::RunResult run(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> argv = {(x2qtest::bin_dir() / "x2quindarol").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return x2qtest::run_program(argv, input, (tmp_.path() / "tools").string());
  }
  x2qtest::RunResult vimbre() { return x2qtest::run_program({(x2qtest::bin_dir() / "vimbre").string()}); }
  x2qtest::TempCwd tmp_;
};

}  // namespace

// Ethyl's CH2 torsion is its imaginary mode: --rotors adds a sixfold free
// rotor and removes no vibration. Its S(298.15 K) against Arkane's hindered
// rotor (59.17 cal/mol/K with sigma 6, 62.73 with sigma 1) and NASA (59.06).
TEST_F(RotorRuns, EthylGetsASixfoldRotorForItsImaginaryTorsion) {
  REALWORLD_OR_SKIP();
  const fs::path rw = x2qtest::realworld_dir();
  fs::create_symlink(rw / "ethyl_cbsqb3.log", "ethyl.log");
  // The relaxed scan without its trailing frequency job (which only repeats the start).
  const std::string scan = read_file(rw / "ethyl_scan_72.log");
  const std::size_t end = scan.find("Normal termination");
  ASSERT_NE(end, std::string::npos);
  write_file("ethyl_scan.log", scan.substr(0, scan.find('\n', end) + 1));
  write_file("sorvantelic.cfg", " KCAL\n 1\n 298.15\n BAR\n 1\n 1\n 10    400     900     50000\n 1 ethyl.log WELL\n");

  const auto r = run({"--rotors=auto", "--scan", "ethyl.log=ethyl_scan.log"}, "n\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto therm = block("ethyl.therm", 11);
  ASSERT_EQ(therm.size(), 17u);  // 14 vibrations, the internal rotor, the K and 2D rotors
  for (std::size_t k = 0; k < 14; ++k) EXPECT_EQ(therm[k].at(1), "vib");
  EXPECT_EQ(therm[14].at(1), "qrot");
  EXPECT_NEAR(std::stod(therm[14].at(2)), 1.1148, 1e-4);  // I(2,3), as --check reports it
  EXPECT_EQ(therm[14].at(3), "6.0");
  EXPECT_EQ(therm[14].at(4), "1");
  // kortal counts the internal rotor with the vibrations and the K-rotor, not the 2D rotor after them.
  EXPECT_EQ(block("ethyl.vibs", 2).size(), 16u);
  EXPECT_TRUE(fs::exists("ethyl.dens"));
  bool noted = false;
  for (const std::string& n : x2qtest::notes_of(r.err))
    noted = noted || (n.find("'ethyl.log'") != std::string::npos && n.find("imaginary mode 1") != std::string::npos &&
                      n.find("no vibration removed") != std::string::npos &&
                      n.find("hindered rotor of the scan") != std::string::npos);
  EXPECT_TRUE(noted) << r.err;

  const double s6 = entropy("ethyl.therm.out");
  EXPECT_NEAR(s6, 59.17, 0.1);
  EXPECT_NEAR(s6, 59.06, 0.5);
  // The same rotor counted once in a full turn.
  std::string edited = read_file("ethyl.therm");
  const std::size_t at = edited.find("      6.0    1");
  ASSERT_NE(at, std::string::npos);
  edited.replace(at, 14, "      1.0    1");
  write_file("vimbre.dat", edited);
  ASSERT_EQ(vimbre().status, 0);
  EXPECT_NEAR(entropy("vimbre.out"), 62.73, 0.1);
}

// --rotors=free in place of butadiene's methyl torsion writes the line the
// worked example of the README writes by hand, and vimbre gives what it gives
// for that line (S 70.18 cal/mol/K in place of 69.29).
TEST_F(RotorRuns, FreeRotorInPlaceOfTheMethylTorsion) {
  GAUSSIAN_OR_SKIP();
  fs::create_symlink(x2qtest::gaussian_dir() / "butadiene12.log", "butadiene12.log");
  const auto plain = run({"butadiene12.log"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const auto before = block("butadiene12.therm", 11);
  const double s_before = entropy("butadiene12.therm.out");
  const auto r = run({"--rotors=free", "--scan", "other.log=other_scan.log", "butadiene12.log"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto after = block("butadiene12.therm", 11);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(before[0], (std::vector<std::string>{"1", "vib", "167.6936", "0.0", "1"}));
  for (std::size_t k = 1; k < 24; ++k) EXPECT_EQ(after[k - 1].at(2), before[k].at(2));
  EXPECT_EQ(after[23], (std::vector<std::string>{"24", "qrot", "2.4988", "3.0", "1", "!", "1D", "internal", "rotor"}));
  EXPECT_EQ(after.back(), (std::vector<std::string>{before.back()[0], "rot", before.back()[2], "1.0", "2", "!", "2D",
                                                    "adiabatic", "rotor"}));
  EXPECT_NEAR(s_before, 69.29, 0.005);
  EXPECT_NEAR(entropy("butadiene12.therm.out"), 70.18, 0.005);
  EXPECT_NE(r.err.find("'butadiene12.log': the rotor about atoms 1-2: the vibration 167.6936 cm-1 (mode 1) becomes a "
                       "free rotor (reduced moment 2.4988 amu A^2, symmetry number 3)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("--scan names 'other.log', which is no entry of this run"), std::string::npos) << r.err;
}

// H2O2 is chiral only by its conformation: once its O-O torsion is a rotor
// over a full turn, the two mirror forms are one species, and the run counts
// one optical isomer where the geometry gave two. Its torsion here is a pure
// turn of one hydrogen about the O-O axis (z), the other modes unprinted.
TEST(RotorChoices, AFullTurnRotorMakesOneOpticalIsomer) {
  x2q::Species sp = x2q::read_species((x2qtest::fixture_dir() / "driver" / "h2o2.log").string());
  for (double f : sp.freqs) sp.modes.push_back({f, {}});
  std::vector<double>& torsion = sp.modes[0].disp;
  torsion.assign(12, 0.0);
  torsion[6] = -sp.atoms[2].y;  // d = z x r for the hydrogen on the first oxygen
  torsion[7] = sp.atoms[2].x;
  sp.optical_isomers = 2;
  x2q::RunChoices choices;
  choices.rotors = x2q::RotorTreatment::Free;
  x2q::apply_rotor_choices(sp, "WELL", choices, {298.15}, true);
  EXPECT_EQ(sp.freqs, (std::vector<double>{877.0, 1266.0, 1393.0, 3599.0, 3608.0}));
  ASSERT_EQ(sp.internal_rotors.size(), 1u);
  EXPECT_EQ(sp.internal_rotors[0].sigma, 1);
  EXPECT_EQ(sp.optical_isomers, 1);
}

// Without a scan, --rotors=auto compares with the cosine barrier whose
// harmonic limit is the torsional frequency: for butadiene's methyl it lands
// within a fifth of the barrier its relaxed scan shows (the highest scanned
// point above the start, from the log's energies), and the choice is the same
// as with the scan: the vibration stays.
TEST(RotorChoices, BarrierEstimateAgreesWithTheScan) {
  GAUSSIAN_OR_SKIP();
  const fs::path g = x2qtest::gaussian_dir();
  const x2q::Species sp = x2q::read_species((g / "butadiene12.log").string());
  const std::vector<double> e = x2qtest::scan_totals(g / "butadiene12_scan_1_2.log", "E(B2PLYPD3) =");
  ASSERT_EQ(e.size(), 13u);
  const double scanned = (*std::max_element(e.begin(), e.end()) - e.front()) * 2625.4996394799;  // kJ/mol
  for (const bool with_scan : {false, true}) {
    SCOPED_TRACE(with_scan);
    const auto plans = x2q::plan_rotors(
        sp, x2q::StructureType::Well, x2q::RotorTreatment::Auto,
        with_scan ? std::optional<std::string>((g / "butadiene12_scan_1_2.log").string()) : std::nullopt, {298.15});
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_FALSE(plans[0].apply) << plans[0].text;
    ASSERT_TRUE(plans[0].free_off && plans[0].harmonic_off);
    EXPECT_LT(*plans[0].harmonic_off, *plans[0].free_off);
    if (with_scan) continue;
    const std::string& t = plans[0].text;
    const std::size_t at = t.find("barrier ");
    ASSERT_NE(at, std::string::npos) << t;
    EXPECT_NEAR(std::stod(t.substr(at + 8)), scanned, 0.2 * scanned) << t;
  }
}
