// Batches over the real logs with the symmetry number and the optical-isomer
// count taken from the geometry and the composite 0 K energies used, held
// against what the logs print themselves and against tabulated entropies.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/printed_log.hpp"
#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#ifdef X2Q_HAVE_VIMBRE_CORE
#include "support/tools_folder.hpp"
#include "vimbre/readthermtable.hpp"
#endif

namespace fs = std::filesystem;
using x2qtest::lines_of;
using x2qtest::printed;
using x2qtest::Printed;
using x2qtest::read_file;
using x2qtest::words;
using x2qtest::write_file;

namespace {

constexpr double kHartreeKcal = 627.509474;  // CODATA 2018, kcal/mol per hartree

struct Entry {
  std::string base, type;
  fs::path log = {};  // empty: <base>.log of the folder of real Gaussian logs
};

fs::path log_of(const Entry& e) { return e.log.empty() ? x2qtest::gaussian_dir() / (e.base + ".log") : e.log; }

// One temperature, 298.15 K, and the standard pressure 1 bar.
void write_cfg(const std::vector<Entry>& entries) {
  std::string s = " KCAL\r\n 1\r\n 298.15\r\n BAR\r\n 1\r\n 1\r\n 10    400     900     50000\r\n";
  int i = 1;
  for (const Entry& e : entries) s += " " + std::to_string(i++) + " " + e.base + ".log " + e.type + "\r\n";
  write_file("sorvantelic.cfg", s);
}

// The whole batch in a fresh folder with the stand-ins on PATH.
class GeometryAndComposite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x2qtest::make_suite_tools()) GTEST_SKIP() << "the stand-ins are not built";
  }
  x2qtest::RunResult run(const std::vector<Entry>& batch, const std::vector<std::string>& options) {
    for (const Entry& e : batch)
      if (!fs::exists(e.base + ".log")) fs::create_symlink(log_of(e), e.base + ".log");
    write_cfg(batch);
    std::vector<std::string> argv = {(x2qtest::bin_dir() / "x2quindarol").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    return x2qtest::run_program(argv, "n\n", (tmp_.path() / "tools").string());
  }
  x2qtest::TempCwd tmp_;
};

// Line 10 of a .therm file: symmetry number, optical isomers, a fixed 1.
std::vector<std::string> line10(const std::string& base) { return words(lines_of(read_file(base + ".therm")).at(9)); }
double therm_energy(const std::string& base) {
  return std::stod(lines_of(read_file(base + ".therm")).at(4).substr(18));
}

// The `energies` file: base name -> hartree.
std::map<std::string, double> energies_file() {
  std::map<std::string, double> out;
  for (const std::string& l : lines_of(read_file("energies"))) {
    const auto w = words(l);
    out[w.at(0)] = std::stod(w.at(1));
  }
  return out;
}

// The well and product lines of quindarol.dat: quoted name -> the words after
// the name (relative energy, then for the first well moment and symmetry number).
std::map<std::string, std::vector<std::string>> template_lines(const std::string& dat) {
  const auto lines = lines_of(dat);
  const auto counts = words(lines.at(6));
  const int n = std::stoi(counts.at(0)) + std::stoi(counts.at(1));
  std::map<std::string, std::vector<std::string>> out;
  for (int k = 0; k < n; ++k) {
    const std::string& l = lines.at(7 + static_cast<std::size_t>(k));
    const std::size_t a = l.find('\''), b = l.find('\'', a + 1);
    out[l.substr(a + 1, b - a - 1)] = words(l.substr(b + 1));
  }
  return out;
}

using x2qtest::notes_of;

std::size_t count_containing(const std::vector<std::string>& notes, const std::string& a, const std::string& b) {
  std::size_t n = 0;
  for (const std::string& l : notes) n += l.find(a) != std::string::npos && l.find(b) != std::string::npos;
  return n;
}

// ch4 the well, the two transition states, every other frequency log a
// product; dvb, planar_chex and tols_anion lie too far below for the
// relative-energy columns, and c3h7_ts4 prints a 3.97 cm-1 frequency, below
// half the batch's 10 cm-1 grain that kortal takes.
std::vector<Entry> shared_batch() {
  const double ech4 = printed(x2qtest::gaussian_dir() / "ch4.log").ezpe;
  std::vector<Entry> batch = {{"ch4", "WELL"}};
  for (const auto& f : x2qtest::frequency_logs()) {
    const std::string base = f.stem().string();
    if (base == "ch4" || base == "c3h7_ts4" || std::abs(printed(f).ezpe - ech4) * kHartreeKcal > 99999.0) continue;
    batch.push_back({base, base == "ts1" || base == "ts_h_c2h4" ? "TS" : "PROD", f});
  }
  return batch;
}

}  // namespace

TEST_F(GeometryAndComposite, GeometrySymmetryAndCompositeEnergiesOverTheSharedLogs) {
  GAUSSIAN_OR_SKIP();
  const fs::path g = x2qtest::gaussian_dir();
  const std::vector<Entry> batch = shared_batch();
  ASSERT_GE(batch.size(), 9u);
  const auto r = run(batch, {"--symmetry=geometry", "--energy=composite"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto notes = notes_of(r.err);

  // Ethylene's log ran in a subgroup and prints 1; the geometry is D2h.
  EXPECT_EQ(line10("c2h4"), (std::vector<std::string>{"4", "1", "1"}));

  // The composite jobs: the 0 K energy as the log prints it, everywhere.
  const Printed ref = printed(g / "ch4.log");
  ASSERT_FALSE(ref.cbs0) << "ch4 is a B3LYP job: the reference stays its E+ZPE";
  const auto energies = energies_file();
  const auto tpl = template_lines(read_file("quindarol.dat"));
  int composite = 0;
  for (const Entry& e : batch) {
    SCOPED_TRACE(e.base);
    const Printed p = printed(log_of(e));
    const double used = p.cbs0.value_or(p.ezpe);
    composite += p.cbs0.has_value();
    ASSERT_EQ(energies.count(e.base), 1u);
    EXPECT_NEAR(energies.at(e.base), used, 1e-9);
    const double rel = (used - ref.ezpe) * kHartreeKcal;
    EXPECT_NEAR(therm_energy(e.base), rel, 1e-6 * std::abs(rel) + 1e-6);
    if (e.type != "TS") {
      ASSERT_EQ(tpl.count(e.base.substr(0, 7)), 1u);
      EXPECT_NEAR(std::stod(tpl.at(e.base.substr(0, 7)).at(0)), rel, 1e-6 * std::abs(rel) + 1e-4);
    }
    // Each replaced value has its note naming the file and both numbers.
    const std::string file = "'" + e.base + ".log'";
    if (p.cbs0) {
      char want[128];
      std::snprintf(want, sizeof want, "CBS-QB3 0 K energy %.6f hartree is used in place of E+ZPE %.6f", *p.cbs0,
                    p.ezpe);
      EXPECT_EQ(count_containing(notes, file, want), 1u) << r.err;
    } else {
      EXPECT_EQ(count_containing(notes, file, "0 K energy"), 0u) << r.err;
    }
    const int sigma = std::stoi(line10(e.base).at(0));
    EXPECT_EQ(line10(e.base).at(1), "1") << "no chiral species among the shared logs";
    if (!p.symnum || *p.symnum != sigma) {
      const std::string was = p.symnum ? std::to_string(*p.symnum) : "none printed";
      EXPECT_EQ(count_containing(notes, file, "rotational symmetry number " + std::to_string(sigma)), 1u) << r.err;
      EXPECT_EQ(count_containing(notes, file, "in place of " + was), 1u) << r.err;
    } else {
      EXPECT_EQ(count_containing(notes, file, "symmetry number"), 0u) << r.err;
    }
  }
  EXPECT_EQ(composite, x2qtest::realworld_dir().empty() ? 2 : 3)
      << "c2h4 and h are the CBS-QB3 jobs, and ethyl_cbsqb3 of ../realworld";
  // vimbre.dat is the input of the last species run.
  EXPECT_EQ(read_file("vimbre.dat"), read_file(batch.back().base + ".therm"));

#ifdef X2Q_HAVE_VIMBRE_CORE
  // Standard entropies at 298.15 K and 1 bar, NIST-JANAF (cal/mol/K): the
  // rigid-rotor harmonic-oscillator values of these logs lie within 0.3; with
  // ethylene's printed symmetry number it would be R ln 4 = 2.75 too high.
  const std::map<std::string, double> janaf = {
      {"ch4", 44.52}, {"c2h4", 52.42}, {"nh3", 46.07}, {"o2", 49.03}, {"h", 27.42}};
  for (const auto& [base, s] : janaf) {
    SCOPED_TRACE(base);
    const auto tables = vimbre::readthermtable(read_file(base + ".therm.out"));
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].rows.size(), 1u);
    EXPECT_DOUBLE_EQ(tables[0].rows[0].temperature, 298.15);
    EXPECT_NEAR(tables[0].rows[0].s, s, 0.3);
    const double rel =
        (printed(g / (base + ".log")).cbs0.value_or(printed(g / (base + ".log")).ezpe) - ref.ezpe) * kHartreeKcal;
    EXPECT_NEAR(tables[0].relative_energy, rel, 1e-6 * std::abs(rel) + 1e-6);
  }
#endif
}

// H + C2H4: with the CBS-QB3 well as reference, its own 0 K energy is the zero,
// and the template carries ethylene's symmetry number from the geometry.
TEST_F(GeometryAndComposite, CompositeWellIsItsOwnReference) {
  GAUSSIAN_OR_SKIP();
  const fs::path g = x2qtest::gaussian_dir();
  const std::vector<Entry> batch = {{"c2h4", "WELL"}, {"h", "PROD"}, {"ts_h_c2h4", "TS"}};
  const auto r = run(batch, {"--symmetry=geometry", "--energy=composite"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Printed well = printed(g / "c2h4.log");
  ASSERT_TRUE(well.cbs0);
  const auto tpl = template_lines(read_file("quindarol.dat"));
  ASSERT_EQ(tpl.size(), 2u);
  EXPECT_DOUBLE_EQ(std::stod(tpl.at("c2h4").at(0)), 0.0);
  EXPECT_EQ(tpl.at("c2h4").at(2), "4");
  EXPECT_EQ(therm_energy("c2h4"), 0.0);
  for (const Entry& e : batch) {
    SCOPED_TRACE(e.base);
    const Printed p = printed(g / (e.base + ".log"));
    const double rel = (p.cbs0.value_or(p.ezpe) - *well.cbs0) * kHartreeKcal;
    EXPECT_NEAR(therm_energy(e.base), rel, 1e-6 * std::abs(rel) + 1e-6);
    if (e.type != "TS") {
      EXPECT_NEAR(std::stod(tpl.at(e.base).at(0)), rel, 1e-6 * std::abs(rel) + 1e-4);
    }
  }
  // The H atom's relative energy is 1.47 kcal/mol away from the E+ZPE one.
  const Printed h = printed(g / "h.log");
  EXPECT_GT(std::abs((h.ezpe - well.ezpe) - (*h.cbs0 - *well.cbs0)) * kHartreeKcal, 1.0);
}

// Without the options the log's numbers stay: ethylene's printed 1 and the
// E+ZPE lines; each species where they differ from what the options would take
// says so, naming the option, and the batch notes the levels of theory (and an
// imaginary mode's).
TEST_F(GeometryAndComposite, WithoutTheOptionsThePrintedValuesStay) {
  GAUSSIAN_OR_SKIP();
  const std::vector<Entry> batch = shared_batch();
  const auto r = run(batch, {});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(line10("c2h4"), (std::vector<std::string>{"1", "1", "1"}));
  const auto energies = energies_file();
  for (const Entry& e : batch) EXPECT_NEAR(energies.at(e.base), printed(log_of(e)).ezpe, 1e-9) << e.base;
  // (The summary of the network after them has notes of its own.)
  const auto notes = notes_of(x2qtest::less_rerun_note(x2qtest::before_network(r.err)));
  const std::vector<std::string> ethylene = {
      "x2quindarol: note: 'c2h4.log': the output holds the CBS-QB3 0 K energy -78.416641 hartree; E+ZPE "
      "-78.563169 is used (--energy=composite uses the CBS-QB3 energy)",
      "x2quindarol: note: 'c2h4.log': the output gives rotational symmetry number 1, the geometry has 4 (D2h); "
      "the output's is used (--symmetry=geometry uses the geometry's)"};
  for (const std::string& n : ethylene) EXPECT_NE(std::find(notes.begin(), notes.end(), n), notes.end()) << r.err;
  // Beside them: the other species' notes on what the options would take,
  // ethyl_cbsqb3's imaginary CH2 torsion (about 115i) as a product, and the
  // levels of theory, last.
  ASSERT_FALSE(notes.empty()) << r.err;
  EXPECT_NE(notes.back().find("different levels of theory"), std::string::npos) << r.err;
  for (std::size_t k = 0; k + 1 < notes.size(); ++k) {
    const std::string& n = notes[k];
    EXPECT_TRUE(n.ends_with("(--energy=composite uses the CBS-QB3 energy)") ||
                n.ends_with("(--symmetry=geometry uses the geometry's)") ||
                n.find("'ethyl_cbsqb3.log' (PROD) has 1 imaginary frequency") != std::string::npos)
        << n;
  }
  // With both options the species notes are of what was taken, not of what was left.
  const auto both = run(batch, {"--symmetry=geometry", "--energy=composite"});
  for (const std::string& n : notes_of(x2qtest::before_network(both.err)))
    EXPECT_EQ(n.find("is used ("), std::string::npos) << n;
}

// A tetrahedral carbon with four different substituents has no improper
// operation: 2 optical isomers on request, and so has its mirror image; skewed
// HOOH (C2) is chiral too, by its conformation alone, and the note says so; an
// achiral molecule keeps 1, and without the option the count stays 1.
TEST_F(GeometryAndComposite, ChiralSpeciesCountsTwoOpticalIsomers) {
  const std::string chiral = read_file(x2qtest::fixture_dir() / "driver" / "chfclbr.log");
  // The mirror image: every x coordinate negated in the orientation table.
  std::string mirror;
  for (const std::string& l : lines_of(chiral)) {
    auto w = words(l);
    if (w.size() == 6 && w[2] == "0" && l.find('.') != std::string::npos) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "%7s %10s %13s %15.6f %11s %11s", w[0].c_str(), w[1].c_str(), w[2].c_str(),
                    -std::stod(w[3]), w[4].c_str(), w[5].c_str());
      mirror += std::string(buf) + "\n";
    } else {
      mirror += l + "\n";
    }
  }
  ASSERT_NE(mirror, chiral);
  write_file("chfclbr.log", chiral);
  write_file("mirror.log", mirror);
  for (const char* f : {"h2o.log", "h2o2.log"}) fs::create_symlink(x2qtest::fixture_dir() / "driver" / f, f);
  struct Case {
    const char* file;
    bool option;
    const char* sigma;
    const char* isomers;
    bool chiral_note;
    bool conformation_note;
  };
  const Case cases[] = {
      {"chfclbr.log", true, "1", "2", true, false},   {"mirror.log", true, "1", "2", true, false},
      {"chfclbr.log", false, "1", "1", false, false}, {"h2o2.log", true, "2", "2", true, true},
      {"h2o2.log", false, "2", "1", false, false},    {"h2o.log", true, "2", "1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.option ? " --symmetry=geometry" : ""));
    std::vector<std::string> argv = {(x2qtest::bin_dir() / "x2quindarol").string()};
    if (c.option) argv.push_back("--symmetry=geometry");
    argv.push_back(c.file);
    const auto r = x2qtest::run_program(argv, "", (tmp_.path() / "tools").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string base = fs::path(c.file).stem().string();
    EXPECT_EQ(line10(base).at(1), c.isomers);
    EXPECT_EQ(line10(base).at(0), c.sigma);
    const auto notes = notes_of(r.err);
    const std::string file = std::string("'") + c.file + "'";
    EXPECT_EQ(count_containing(notes, file, "2 optical isomers"), c.chiral_note ? 1u : 0u) << r.err;
    EXPECT_EQ(count_containing(notes, file, "chiral only by its conformation"), c.conformation_note ? 1u : 0u) << r.err;
  }
}
