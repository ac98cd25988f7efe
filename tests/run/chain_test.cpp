// The whole chain over the real logs: the built converter with the stand-in
// suite on PATH, held against the thermochemistry that Gaussian printed into
// each log itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#ifdef X2Q_HAVE_VIMBRE_CORE
#include "support/tools_folder.hpp"
#include "vimbre/readthermtable.hpp"
#endif

namespace fs = std::filesystem;
using x2qtest::read_file;
using x2qtest::words;
using x2qtest::write_file;

namespace {

// CODATA 2018, and the thermochemical calorie.
constexpr double kPlanck = 6.62607015e-34;
constexpr double kLight = 299792458.0;
constexpr double kAvogadro = 6.02214076e23;
constexpr double kGas = 8.314462618;  // J/mol/K
constexpr double kCalorie = 4.184;
constexpr double kRcal = kGas / kCalorie;                                                 // cal/mol/K
constexpr double kCmToKcal = kAvogadro * kPlanck * kLight * 100.0 / (1000.0 * kCalorie);  // per cm-1
constexpr double kRotorB = 16.857629;          // cm-1 * amu * A^2: B of a rotor with moment I is kRotorB / I
constexpr double kGaussianHartree = 627.5095;  // Gaussian's own kcal/mol per hartree
constexpr double kConverterHartree = 627.510009765625;
constexpr double kT = 298.15;

// What Gaussian printed about the species.
struct GaussianThermo {
  double ezpe = 0;        // hartree, "Sum of electronic and zero-point Energies="
  double zero_point = 0;  // hartree, "Zero-point correction="
  double e_thermal = 0;   // kcal/mol, Total row
  double cv = 0, s = 0;   // cal/mol/K, Total row
};

bool starts(const std::string& line, const std::string& key) { return line.rfind(key, 0) == 0; }

GaussianThermo read_gaussian(const fs::path& log) {
  std::ifstream in(log);
  GaussianThermo g;
  bool zp = false, e = false, table = false, total = false;
  for (std::string line; std::getline(in, line);) {
    if (!zp && starts(line, " Zero-point correction=")) {
      g.zero_point = std::stod(words(line).at(2));
      zp = true;
    } else if (zp && !e && starts(line, " Sum of electronic and zero-point Energies=")) {
      g.ezpe = std::stod(words(line).at(6));
      e = true;
    } else if (zp && !table && line.find("E (Thermal)") != std::string::npos) {
      table = true;
    } else if (table && starts(line, " Total")) {
      const auto w = words(line);
      g.e_thermal = std::stod(w.at(1));
      g.cv = std::stod(w.at(2));
      g.s = std::stod(w.at(3));
      total = true;
      break;
    }
  }
  if (!(zp && e && total)) throw std::runtime_error("no thermochemistry in " + log.string());
  return g;
}

// The 2-D rotor line of a .therm file: keyword and moment (amu*A^2); moment 0
// when there is none.
struct Rotor2d {
  std::string keyword;
  double moment = 0;
};

Rotor2d rotor_2d_of(const std::string& therm) {
  std::istringstream in(therm);
  for (std::string line; std::getline(in, line);) {
    if (line.find("! 2D adiabatic rotor") == std::string::npos) continue;
    const auto w = words(line);  // index, keyword, moment, 1.0, dimension, ...
    if (w.at(4) != "2") throw std::runtime_error("2-D rotor line without dimension 2: " + line);
    return {w.at(1), std::stod(w.at(2))};
  }
  return {};
}

struct Entry {
  std::string base, type;
  fs::path log;
};

// The smallest real frequency the log prints (cm-1).
double lowest_real(const fs::path& log) {
  std::ifstream in(log);
  double low = 1e9;
  for (std::string line; std::getline(in, line);)
    if (starts(line, " Frequencies --"))
      for (const std::string& w : words(line.substr(15)))
        if (std::stod(w) > 0) low = std::min(low, std::stod(w));
  return low;
}

// Imaginary frequencies as the log prints them: negative values on the
// frequency lines of its first frequency block.
int imaginary_count(const fs::path& log) {
  std::ifstream in(log);
  int n = 0;
  bool seen = false;
  for (std::string line; std::getline(in, line);) {
    if (starts(line, " Frequencies --")) {
      seen = true;
      for (const std::string& w : words(line.substr(15))) n += std::stod(w) < 0;
    } else if (seen && starts(line, " - Thermochemistry -")) {
      break;
    }
  }
  return n;
}

void write_cfg(const std::vector<Entry>& entries, int egrain) {
  std::string s = " KCAL\r\n 1\r\n 298.15\r\n ATM\r\n 1\r\n 1\r\n " + std::to_string(egrain) +
                  (egrain < 10 ? " " : "") + "    400     900     50000\r\n";
  int i = 1;
  for (const Entry& e : entries)
    s.append(" ").append(std::to_string(i++)).append(" " + e.base + ".log " + e.type + "\r\n");
  write_file("sorvantelic.cfg", s);
}

// Well and product lines of quindarol.dat: quoted name -> relative energy.
std::map<std::string, double> template_energies(const std::string& dat) {
  std::vector<std::string> lines;
  std::istringstream in(dat);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  const auto counts = words(lines.at(6));
  const int n = std::stoi(counts.at(0)) + std::stoi(counts.at(1));
  std::map<std::string, double> out;
  for (int k = 0; k < n; ++k) {
    const std::string& l = lines.at(7 + static_cast<std::size_t>(k));
    const std::size_t a = l.find('\''), b = l.find('\'', a + 1);
    out[l.substr(a + 1, b - a - 1)] = std::stod(l.substr(22));
  }
  return out;
}

}  // namespace

TEST(WholeChain, MatchesGaussianThermochemistry) {
  GAUSSIAN_OR_SKIP();
#ifndef X2Q_HAVE_VIMBRE_CORE
  GTEST_SKIP() << "vimbre's table reader not built";
#else
  for (const char* p : {"pelvoran", "kortal", "vimbre"})
    if (!fs::exists(x2qtest::bin_dir() / p)) GTEST_SKIP() << p << " stand-in not built";
  const fs::path gdir = x2qtest::gaussian_dir();

  // Every log: ch4 the well, the transition states TS, the rest products. A
  // species whose E+ZPE lies more than 99,999 kcal/mol from ch4's (dvb, and
  // the larger ones of ../realworld) overflows the 13 columns of the relative
  // energy in the thermal-functions input: it runs in a batch of its own as
  // the well.
  const double ech4 = read_gaussian(gdir / "ch4.log").ezpe;
  std::vector<Entry> main_batch = {{"ch4", "WELL", gdir / "ch4.log"}};
  std::vector<std::vector<Entry> > batches;
  for (const auto& f : x2qtest::frequency_logs()) {
    const std::string base = f.stem().string();
    if (base == "ch4") continue;
    // kortal takes no frequency below half a grain of 10 cm-1: c3h7_ts4's
    // loose saddle point prints 3.97 cm-1, and runs alone with 1 cm-1 grains.
    if (std::abs(read_gaussian(f).ezpe - ech4) * kConverterHartree > 99999.0 || lowest_real(f) < 5.0) {
      batches.push_back({{base, "WELL", f}});
    } else {
      const bool ts = base == "ts1" || base == "ts_h_c2h4" || base == "c3h7_ts4";
      main_batch.push_back({base, ts ? "TS" : "PROD", f});
    }
  }
  ASSERT_GE(main_batch.size(), 9u);
  batches.insert(batches.begin(), main_batch);

  for (const auto& batch : batches) {
    const std::string ref = batch.front().base;
    SCOPED_TRACE("batch with the well " + ref);
    x2qtest::TempCwd cwd;
    ASSERT_TRUE(x2qtest::make_suite_tools()) << "the stand-ins are not built";
    for (const Entry& e : batch) fs::create_symlink(e.log, e.base + ".log");
    write_cfg(batch, lowest_real(batch.front().log) < 5.0 ? 1 : 10);
    const auto r =
        x2qtest::run_program({(x2qtest::bin_dir() / "x2quindarol").string()}, "n\n", (cwd.path() / "tools").string());
    ASSERT_EQ(r.status, 0) << r.err;
    // Before the summary of its network (its TSs): a note for each minimum the
    // log gives imaginary frequencies (ethyl_cbsqb3's torsion, planar
    // cyclohexane's three) and each TS without exactly one, the notes on the
    // options that would change a species' numbers, and for the main batch,
    // whose logs were computed at different levels of theory, that note last.
    // dvb alone gives none.
    // The batch's closing note, how to rerun on the copies, comes last.
    const std::string err = x2qtest::less_rerun_note(x2qtest::before_network(r.err));
    std::size_t expected = 0;
    for (const Entry& e : batch) {
      const int n = imaginary_count(e.log);
      if (e.type == "TS" ? n == 1 : n == 0) continue;
      ++expected;
      const std::string said = e.type == "TS" ? "' is a TS with " : "' (" + e.type + ") has ";
      EXPECT_NE(err.find("x2quindarol: note: '" + e.base + ".log" + said), std::string::npos) << r.err;
    }
    for (std::size_t at = 0; at < err.size(); at = err.find('\n', at) + 1) {
      const std::string line = err.substr(at, err.find('\n', at) - at);
      if (line.ends_with("(--energy=composite uses the CBS-QB3 energy)") ||
          line.ends_with("(--symmetry=geometry uses the geometry's)"))
        ++expected;
    }
    if (batch.size() > 1) {
      ++expected;
      const std::size_t last = err.rfind("x2quindarol: note: ");
      EXPECT_TRUE(
          err.substr(last).starts_with("x2quindarol: note: the species were computed at different levels of theory ("))
          << r.err;
    }
    EXPECT_EQ(static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n')), expected) << r.err;

    const double eref = read_gaussian(batch.front().log).ezpe;
    const auto tpl = template_energies(read_file("quindarol.dat"));
    for (const Entry& e : batch) {
      SCOPED_TRACE(e.base);
      const GaussianThermo g = read_gaussian(e.log);
      const auto tables = vimbre::readthermtable(read_file(e.base + ".therm.out"));
      ASSERT_EQ(tables.size(), 1u);
      ASSERT_EQ(tables[0].rows.size(), 1u);
      const auto& row = tables[0].rows[0];
      EXPECT_DOUBLE_EQ(row.temperature, kT);

      EXPECT_NEAR(row.s, g.s, 0.005);
      EXPECT_NEAR(row.cp - kRcal, g.cv, 0.005);

      // Gaussian treats every rotation classically; a quantised 2-D rotor has
      // q = kT/B + 1/3 + ..., which puts its thermal energy B/3 below kT.
      const double h_gaussian = g.e_thermal - g.zero_point * kGaussianHartree + kRcal * kT / 1000.0;
      const Rotor2d rotor = rotor_2d_of(read_file(e.base + ".therm"));
      const double offset = rotor.keyword == "qrot" ? kRotorB / rotor.moment / 3.0 * kCmToKcal : 0.0;
      EXPECT_NEAR(row.h, h_gaussian - offset, 0.002)
          << "Gaussian " << h_gaussian << ", quantised 2-D rotor (moment " << rotor.moment << ") offset " << offset;
      if (e.base == "nh2" || e.base == "nh3" || e.base == "ch3") {
        EXPECT_EQ(rotor.keyword, "qrot");
        EXPECT_NEAR(offset, 0.009, 0.002);
        EXPECT_GT(h_gaussian - row.h, 0.006) << "the offset shows against Gaussian";
      }

      // Relative energies from the logs' E+ZPE lines: 6 decimals in the
      // thermal-functions input, 4 in the template (wells and products).
      const double rel = (g.ezpe - eref) * kConverterHartree;
      EXPECT_NEAR(tables[0].relative_energy, rel, 0.5e-6 + 1e-9);
      // The template quotes the first seven characters of a base name.
      const std::string shown = e.base.substr(0, 7);
      if (e.type != "TS") {
        ASSERT_EQ(tpl.count(shown), 1u);
        EXPECT_NEAR(tpl.at(shown), rel, 0.5e-4 + 0.5e-6 + 1e-9);
      } else {
        EXPECT_EQ(tpl.count(shown), 0u);
        EXPECT_NE(read_file("quindarol.dat").find("X  Y  '" + e.base + "'"), std::string::npos);
      }
    }
    std::size_t listed = 0;
    for (const Entry& e : batch) listed += e.type != "TS";
    EXPECT_EQ(tpl.size(), listed);
  }
#endif
}
