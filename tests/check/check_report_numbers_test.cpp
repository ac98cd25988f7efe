// The numbers of the --check report held to oracles outside the report layer:
// vimbre run on a copy edited as the report instructs, closed forms from the
// physical constants, textbook symmetry, and the JSON of the same run (every
// number of the text must be the JSON's, in the unit the text names).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "check/check_command.hpp"
#include "readers/fixture_log.hpp"
#include "support/run_text.hpp"
#include "support/test_dirs.hpp"
#ifdef X2Q_HAVE_VIMBRE_CORE
#include "vimbre/readthermtable.hpp"
#endif

namespace fs = std::filesystem;
using nlohmann::json;
using x2qtest::lines_of;
using x2qtest::run_check;

namespace {

// CODATA 2018 and the thermochemical calorie.
constexpr double kGas = 8.314462618;              // J/mol/K
constexpr double kCalorie = 4.184;                // J
constexpr double kSecondRadiation = 1.438776877;  // h c / k, cm K
constexpr double kCmToKjmol = 6.62607015e-34 * 299792458.0 * 100.0 * 6.02214076e23 / 1000.0;
constexpr double kHydrogenMass = 1.00782503207;  // amu, 1H

// A configuration whose header gives the report its temperatures and unit.
void write_cfg(const std::string& temps, int count, const std::vector<std::string>& entries) {
  std::string s = " KCAL\r\n " + std::to_string(count) + "\r\n " + temps +
                  "\r\n ATM\r\n 1\r\n 1\r\n 10    400     900     50000\r\n";
  int n = 0;
  for (const std::string& e : entries) s += " " + std::to_string(++n) + " " + e + " WELL\r\n";
  x2qtest::write_file("sorvantelic.cfg", s);
}

void write_log(const std::string& name, const x2qtest::Lines& lines) { x2qtest::write_file(name, x2qtest::lf(lines)); }

double number(const std::string& s) { return std::stod(s); }

// `text`, printed with `decimals` decimals, is `value` rounded there.
// `text`, printed with `decimals` decimals (of its mantissa, if it has an
// exponent), is `value` rounded there.
void expect_printed(const std::string& text, double value, const std::string& what) {
  const auto exp = text.find_first_of("eE");
  const std::string mantissa = text.substr(0, exp);
  const auto dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  const double scale = exp == std::string::npos ? 1.0 : std::pow(10.0, std::stoi(text.substr(exp + 1)));
  EXPECT_LE(std::abs(number(text) - value), 0.5 * std::pow(10.0, -decimals) * scale * (1 + 1e-9) + 1e-12)
      << what << ": text " << text << ", JSON " << value;
}

}  // namespace

#ifdef X2Q_HAVE_VIMBRE_CORE
// The README's worked example: run the batch on butadiene12.log, put the methyl
// rotor the report names (its reduced moment and symmetry number from the JSON)
// in place of its torsional vibration in the .therm copy, and run vimbre on it.
// vimbre's S, Cp and H(T)-H(0) move by what the report says a free rotor changes.
TEST(CheckReportNumbers, FreeRotorAgainstVimbreOnTheEditedCopy) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  fs::create_symlink(x2qtest::gaussian_dir() / "butadiene12.log", "butadiene12.log");
  write_cfg("298.15 600 1500", 3, {"butadiene12.log"});
  const auto run =
      x2qtest::run_program({(x2qtest::bin_dir() / "x2quindarol").string()}, "N\n", x2qtest::bin_dir().string());
  ASSERT_EQ(run.status, 0) << run.err;
  const auto r = run_check({"--check", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json rotors = json::parse(r.out)["species"][0]["rotors"];
  ASSERT_EQ(rotors.size(), 1u);
  const json& rot = rotors[0];
  ASSERT_EQ(rot["versus_harmonic"]["rotor"], "free");

  // The vibration line of the torsional mode, replaced by the rotor.
  char freq[32], qrot[96];
  std::snprintf(freq, sizeof freq, "%.4f", rot["torsional_mode"]["frequency_cm1"].get<double>());
  std::string therm = x2qtest::read_file("butadiene12.therm");
  std::size_t at = therm.find(std::string(freq) + "  0.0    1");
  ASSERT_NE(at, std::string::npos) << freq << " in\n" << therm;
  const std::size_t begin = therm.rfind('\n', at) + 1, end = therm.find('\r', at);
  ASSERT_NE(therm.find(" vib ", begin), std::string::npos);
  std::snprintf(qrot, sizeof qrot, "%3d   qrot  %10.4f    %3.1f    1", std::stoi(therm.substr(begin, 3)),
                rot["reduced_moment_amu_a2"].get<double>(), rot["symmetry_number"].get<double>());
  therm.replace(begin, end - begin, qrot);
  fs::create_directory("edited");
  x2qtest::write_file("edited/vimbre.dat", therm);
  fs::current_path("edited");
  const auto v = x2qtest::run_program({(x2qtest::bin_dir() / "vimbre").string()});
  fs::current_path(cwd.path());
  ASSERT_EQ(v.status, 0) << v.err;

  const auto vib = vimbre::readthermtable(x2qtest::read_file("butadiene12.therm.out"));
  const auto free = vimbre::readthermtable(x2qtest::read_file("edited/vimbre.out"));
  ASSERT_EQ(vib.size(), 1u);
  ASSERT_EQ(free.size(), 1u);
  const json& at_t = rot["versus_harmonic"]["at"];
  ASSERT_EQ(vib[0].rows.size(), 3u);
  ASSERT_EQ(free[0].rows.size(), 3u);
  ASSERT_EQ(at_t.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(free[0].rows[k].temperature);
    EXPECT_NEAR(at_t[k]["temperature_k"].get<double>(), free[0].rows[k].temperature, 1e-9);
    EXPECT_NEAR(at_t[k]["ds_jmolk"].get<double>() / kCalorie, free[0].rows[k].s - vib[0].rows[k].s, 1e-4);
    EXPECT_NEAR(at_t[k]["dcp_jmolk"].get<double>() / kCalorie, free[0].rows[k].cp - vib[0].rows[k].cp, 1e-4);
    EXPECT_NEAR(at_t[k]["dh_kjmol"].get<double>() / kCalorie, free[0].rows[k].h - vib[0].rows[k].h, 1e-5);
  }
  // The free rotor's lowest level is at zero: the zero-point energy lost is the vibration's h c nu / 2.
  EXPECT_NEAR(rot["versus_harmonic"]["dzpe_kjmol"].get<double>(), -0.5 * kCmToKjmol * std::stod(freq), 1e-6);

  // The text says the same, in cal/mol/K (the README's 70.18 - 69.29).
  const auto t = run_check({"--check"});
  const std::regex line(R"(T 298\.15 K: dS (\S+) cal/mol/K, dCp (\S+) cal/mol/K)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(t.out, m, line)) << t.out;
  EXPECT_NEAR(number(m[1]), free[0].rows[0].s - vib[0].rows[0].s, 5e-4 + 1e-4);
  EXPECT_NEAR(number(m[2]), free[0].rows[0].cp - vib[0].rows[0].cp, 5e-4 + 1e-4);
}
#endif

// The electronic lines of atoms in their ground terms against the closed form
// from the NIST levels: q = sum g exp(-c2 E / T), S/R = ln q + <x> and
// Cp/R = <x^2> - <x>^2 with x = c2 E / T; the report gives S above R ln(2S+1).
TEST(CheckReportNumbers, ElectronicLinesAgainstTheClosedForm) {
  struct Level {
    int g;
    double cm1;
  };
  struct Case {
    const char* file;
    int atnum, mult;
    const char* stoich;
    std::vector<Level> levels;  // NIST Atomic Spectra Database
  };
  const std::vector<Case> table = {{"o.log", 8, 3, "O(3)", {{5, 0.0}, {3, 158.265}, {1, 226.977}}},
                                   {"cl.log", 17, 2, "Cl(2)", {{4, 0.0}, {2, 882.3515}}}};
  const std::vector<double> temps = {298.15, 1000.0};
  x2qtest::TempCwd cwd;
  std::vector<std::string> entries;
  for (const Case& c : table) {
    write_log(c.file, x2qtest::frequency_log(c.mult, c.stoich, {{c.atnum, 0, 0, 0}}, {}, 1, -75.0));
    entries.push_back(c.file);
  }
  write_cfg("298.15 1000", 2, entries);
  const auto r = run_check({"--check", "--json"});
  const auto t = run_check({"--check"});
  ASSERT_LE(r.status, 1) << r.err;
  const json j = json::parse(r.out);
  const std::regex effect(R"(^ +T (\S+) K: S (\S+) cal/mol/K above R ln\(2S\+1\), Cp \+(\S+) cal/mol/K$)");
  const auto lines = lines_of(t.out);
  std::size_t line = 0;
  for (std::size_t s = 0; s < table.size(); ++s) {
    const Case& c = table[s];
    SCOPED_TRACE(c.file);
    const json& fx = j["species"][s]["electronic"]["effects"];
    ASSERT_EQ(fx.size(), temps.size()) << j["species"][s].dump(1);
    for (std::size_t k = 0; k < temps.size(); ++k) {
      const double tk = temps[k];
      double q = 0, x1 = 0, x2 = 0;
      for (const Level& l : c.levels) {
        const double x = kSecondRadiation * l.cm1 / tk, w = l.g * std::exp(-x);
        q += w, x1 += w * x, x2 += w * x * x;
      }
      x1 /= q, x2 /= q;
      const double ds = kGas * (std::log(q) + x1 - std::log(c.mult)), dcp = kGas * (x2 - x1 * x1);
      EXPECT_NEAR(fx[k]["ds_jmolk"].get<double>(), ds, 1e-4);
      EXPECT_NEAR(fx[k]["dcp_jmolk"].get<double>(), dcp, 1e-4);
      std::smatch m;
      while (line < lines.size() && !std::regex_match(lines[line], m, effect)) ++line;
      ASSERT_LT(line, lines.size()) << "no electronic line at " << tk << " K in\n" << t.out;
      EXPECT_NEAR(number(m[1]), tk, 0.005);
      EXPECT_NEAR(number(m[2]), ds / kCalorie, 5e-4 + 1e-5) << lines[line];
      EXPECT_NEAR(number(m[3]), dcp / kCalorie, 5e-4 + 1e-5) << lines[line];
      ++line;
    }
  }
}

// Optical isomers by textbook symmetry: CHFClBr has a stereocentre and H2O2
// (C2) is chiral by its conformation, two each; water and HF have mirror planes.
TEST(CheckReportNumbers, OpticalIsomersOfChiralAndAchiralSpecies) {
  const std::vector<std::pair<std::string, int>> table = {{"chfclbr", 2}, {"h2o2", 2}, {"h2o", 1}, {"hf", 1}};
  x2qtest::TempCwd cwd;
  std::vector<std::string> args = {"--check"};
  for (const auto& [name, isomers] : table)
    args.push_back((x2qtest::fixture_dir() / "driver" / (name + ".log")).string());
  const auto t = run_check(args);
  args.insert(args.begin() + 1, "--json");
  const auto r = run_check(args);
  const json j = json::parse(r.out);
  const std::regex row(R"(^  optical isomers    (\d+)$)");
  std::vector<int> printed;
  for (const std::string& l : lines_of(t.out)) {
    std::smatch m;
    if (std::regex_match(l, m, row)) printed.push_back(std::stoi(m[1]));
  }
  ASSERT_EQ(printed.size(), table.size()) << t.out;
  for (std::size_t k = 0; k < table.size(); ++k) {
    SCOPED_TRACE(table[k].first);
    EXPECT_EQ(printed[k], table[k].second);
    EXPECT_EQ(j["species"][k]["symmetry"]["optical_isomers"], table[k].second);
  }
}

// Staggered ethane: the methyl's moment about the C-C bond is 3 m_H r^2 (r the
// hydrogens' distance from the bond), and with two equal tops on one axis the
// reduced moment is half of it.
TEST(CheckReportNumbers, EthaneRotorMomentsAgainstTheClosedForm) {
  constexpr double kCC = 1.531, kCH = 1.094, kPi = 3.14159265358979323846;
  const double tilt = (180.0 - 111.2) * kPi / 180.0;  // H-C-C angle 111.2 degrees
  const double r = kCH * std::sin(tilt), z = kCC / 2 + kCH * std::cos(tilt);
  std::vector<x2qtest::FixtureAtom> atoms = {{6, 0, 0, kCC / 2}, {6, 0, 0, -kCC / 2}};
  for (int k = 0; k < 3; ++k) {
    const double up = 2 * kPi * k / 3, down = up + kPi / 3;
    atoms.push_back({1, r * std::cos(up), r * std::sin(up), z});
    atoms.push_back({1, r * std::cos(down), r * std::sin(down), -z});
  }
  x2qtest::TempCwd cwd;
  write_log("ethane.log", x2qtest::frequency_log(1, "C2H6", atoms,
                                                 {289, 822, 822, 995, 1190, 1190, 1388, 1410, 1469, 1469, 1469, 1469,
                                                  2896, 2954, 2969, 2969, 2985, 2985},
                                                 6, -79.7));
  const auto r_json = run_check({"--check", "--json", "ethane.log"});
  const json j = json::parse(r_json.out);
  const json& rotors = j["species"][0]["rotors"];
  ASSERT_EQ(rotors.size(), 1u) << r_json.out;
  const double top = 3 * kHydrogenMass * r * r;
  EXPECT_NEAR(rotors[0]["top_moment_about_bond_amu_a2"].get<double>(), top, 1e-5);
  EXPECT_NEAR(rotors[0]["reduced_moment_amu_a2"].get<double>(), top / 2, 1e-5);
  EXPECT_EQ(rotors[0]["symmetry_number"], 3);

  const auto t = run_check({"--check", "ethane.log"});
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      t.out, m, std::regex(R"(reduced moment I\(2,3\) (\S+) amu A\^2; top about the bond (\S+) amu A\^2)")))
      << t.out;
  EXPECT_NEAR(number(m[1]), top / 2, 5e-5 + 1e-6);
  EXPECT_NEAR(number(m[2]), top, 5e-5 + 1e-6);
}

namespace {

// Where the walk through the text report is in its JSON.
struct Walk {
  json report;
  const json* sp = nullptr;  // the species of the block
  std::size_t species = 0, rotor = 0, row = 0, effect = 0, note = 0, finding = 0, instruction = 0, batch = 0;
  std::string option;    // the --rotors block being read: "free" or "auto"
  std::size_t plan = 0;  // the next rotor of that block
  // The network section: its unit, the rows of its two tables, and the TS whose lines are being read.
  std::string unit;
  bool ts_table = false;
  std::size_t channel = 0, ts_row = 0, ts_block = 0, side = 0, wigner_lines = 0, eckart_lines = 0;
  const json& net() const { return report["network"]; }
  const json& ts() const { return net()["transition_states"][ts_block - 1]; }
  const json& rot() const { return (*sp)["rotors"][rotor - 1]; }
};

// kJ/mol in the report's unit (KCAL here).
double in_unit(double kjmol) { return kjmol / kCalorie; }

void expect_words(const std::string& text, const json& v, const std::string& what) {
  EXPECT_EQ(text, v.get<std::string>()) << what;
}

// kJ/mol in the unit the network section names, which is the run's.
double in_named_unit(double kjmol, const Walk& w) {
  static const std::map<std::string, std::string> label = {{"KCAL", "kcal/mol"}, {"KJOU", "kJ/mol"}, {"CM-1", "cm-1"}};
  EXPECT_EQ(w.unit, label.at(w.report["energy_unit"].get<std::string>()));
  if (w.unit == "kJ/mol") return kjmol;
  if (w.unit == "cm-1") return kjmol / kCmToKjmol;
  return in_unit(kjmol);
}

// An energy of the network in the section's unit, or "-" where the JSON has none.
void expect_energy(const std::string& text, const json& kjmol, const Walk& w, const std::string& what) {
  EXPECT_EQ(text == "-", kjmol.is_null()) << what << ": text " << text << ", JSON " << kjmol;
  if (text != "-" && !kjmol.is_null()) expect_printed(text, in_named_unit(kjmol, w), what);
}

// A side of a TS as the text names it: its species, or the formula looked for with a "?".
std::string side_words(const json& side) {
  if (side["fragments"].empty()) return "(not known)";
  std::string t;
  for (const json& f : side["fragments"])
    t += (t.empty() ? "" : " + ") +
         (f["species"].is_null() ? f["formula"].get<std::string>() + "?" : f["species"].get<std::string>());
  return t;
}

// Each match of `re` in `list` against the next element of `array`; as many of them.
void each_match(const std::string& list, const char* re, const json& array,
                const std::function<void(const std::smatch&, const json&)>& check) {
  const std::regex one(re);
  std::size_t k = 0;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), one); it != std::sregex_iterator(); ++it, ++k) {
    ASSERT_LT(k, array.size()) << list;
    check(*it, array[k]);
  }
  EXPECT_EQ(k, array.size()) << list;
}

// "298.15 K: 1.5572, ...": one factor per temperature of the run, in its order.
void expect_factors(const std::string& list, const json& factors, const Walk& w, const std::string& what) {
  std::size_t k = 0;
  each_match(list, R"((\S+) K: ([^\s,]+))", factors, [&](const std::smatch& f, const json& v) {
    expect_printed(f[1], w.report["temperatures_k"].at(k++), "T");
    expect_printed(f[2], v, what);
  });
}

using Rule = std::pair<std::regex, std::function<void(const std::smatch&, Walk&)>>;

// One rule per kind of line of the report; each holds every number and word
// of its line to the JSON.
std::vector<Rule> report_rules() {
  std::vector<Rule> rules;
  auto add = [&rules](const char* re, std::function<void(const std::smatch&, Walk&)> f) {
    rules.emplace_back(std::regex(re), std::move(f));
  };
  add(R"(^x2quindarol check: (\d+) species; temperatures (.*) K; energy unit (\S+)$)", [](const auto& m, Walk& w) {
    EXPECT_EQ(std::stoul(m[1]), w.report["species"].size());
    std::string temps;
    for (const json& t : w.report["temperatures_k"]) {
      char b[32];
      std::snprintf(b, sizeof b, "%.2f", t.get<double>());
      temps += (temps.empty() ? "" : ", ") + std::string(b);
    }
    EXPECT_EQ(m[2].str(), temps);
    expect_words(m[3], w.report["energy_unit"], "energy unit");
  });
  add(R"(^$)", [](const auto&, Walk&) {});
  add(R"(^== network \(energies at 0 K, (.+)\)$)", [](const auto& m, Walk& w) {
    w.unit = m[1];
    in_named_unit(0, w);
    EXPECT_EQ(w.species, w.report["species"].size()) << "the network follows the species";
  });
  add(R"(^== (.*?)(?: \((\w+)\))?$)", [](const auto& m, Walk& w) {
    ASSERT_LT(w.species, w.report["species"].size());
    w.sp = &w.report["species"][w.species++];
    w.rotor = w.effect = w.note = w.finding = w.instruction = 0;
    expect_words(m[1], (*w.sp)["file"], "file");
    expect_words(m[2], (*w.sp)["type"], "type");
  });
  add(R"(^  cannot read        (.*)$)", [](const auto& m, Walk& w) { expect_words(m[1], (*w.sp)["error"], "error"); });
  add(R"(^  program            (.*)$)", [](const auto& m, Walk& w) {
    const std::string v = (*w.sp)["version"];
    EXPECT_EQ(m[1].str(), (*w.sp)["program"].get<std::string>() + (v.empty() ? "" : " " + v));
  });
  add(R"(^  route              (.*)$)", [](const auto& m, Walk& w) { expect_words(m[1], (*w.sp)["route"], "route"); });
  add(R"(^  level              (.*)$)", [](const auto& m, Walk& w) {
    const std::string l = (*w.sp)["level_of_theory"];
    EXPECT_EQ(m[1].str(), l.empty() ? "(not printed)" : l);
  });
  add(R"(^  charge, mult\.      (-?\d+), (\d+)$)", [](const auto& m, Walk& w) {
    EXPECT_EQ(std::stoi(m[1]), (*w.sp)["charge"]);
    EXPECT_EQ(std::stoi(m[2]), (*w.sp)["multiplicity"]);
  });
  add(R"(^  stoichiometry      (\S+), (\d+) atoms?, (an atom|linear|non-linear); principal moments (\S+) (\S+) (\S+) amu A\^2$)",
      [](const auto& m, Walk& w) {
        expect_words(m[1], (*w.sp)["stoichiometry"], "stoichiometry");
        EXPECT_EQ(std::stoi(m[2]), (*w.sp)["atoms"]);
        EXPECT_EQ(m[3] == "linear", (*w.sp)["linear"].get<bool>());
        for (int k = 0; k < 3; ++k) expect_printed(m[4 + k], (*w.sp)["principal_moments_amu_a2"][k], "moment");
      });
  add(R"(^  frequencies        (\d+) real, (?:no imaginary|imaginary:((?: \S+i)+)) \(cm-1\)$)",
      [](const auto& m, Walk& w) {
        const json& f = (*w.sp)["frequencies"];
        EXPECT_EQ(std::stoi(m[1]), f["real"]);
        each_match(m[2], R"( (\S+)i)", f["imaginary_cm1"],
                   [](const std::smatch& i, const json& v) { expect_printed(i[1], v, "imaginary"); });
      });
  add(R"(^  zero-point         (\S+) hartree$)",
      [](const auto& m, Walk& w) { expect_printed(m[1], (*w.sp)["zero_point_hartree"], "zero-point"); });
  add(R"(^  energies           E\+ZPE (\S+)(?:, E\(elec\) (\S+))?((?:, .+? \(0 K\) \S+)*) hartree$)",
      [](const auto& m, Walk& w) {
        const json& e = (*w.sp)["energies"];
        expect_printed(m[1], e["ezpe_hartree"], "E+ZPE");
        EXPECT_EQ(m[2].matched, e.contains("electronic_hartree"));
        if (m[2].matched) expect_printed(m[2], e["electronic_hartree"], "E(elec)");
        each_match(m[3], R"(, (.+?) \(0 K\) (\S+))", e["composite"], [](const std::smatch& c, const json& v) {
          expect_words(c[1], v["method"], "composite");
          expect_printed(c[2], v["e0_hartree"], "composite");
        });
      });
  add(R"(^  batch uses         (.*) = (\S+) hartree$)", [](const auto& m, Walk& w) {
    expect_words(m[1], (*w.sp)["energies"]["used"], "used");
    expect_printed(m[2], (*w.sp)["energies"]["used_hartree"], "used");
  });
  add(R"(^  symmetry \(output\)  (.*), symmetry number (\S+(?: printed)?)$)", [](const auto& m, Walk& w) {
    const json& o = (*w.sp)["symmetry"]["output"];
    const std::string g = o["point_group"];
    EXPECT_EQ(m[1].str(), g.empty() ? "point group not printed" : g);
    EXPECT_EQ(m[2].str(), o["symmetry_number"].is_null() ? "not printed" : o["symmetry_number"].dump());
  });
  add(R"(^  symmetry \(geom\.\)   (\S+), symmetry number (\d+), (not chiral|chiral|chiral by conformation) \(tolerance (\S+) A\)$)",
      [](const auto& m, Walk& w) {
        const json& s = (*w.sp)["symmetry"];
        expect_words(m[1], s["geometry"]["point_group"], "point group");
        EXPECT_EQ(std::stoi(m[2]), s["geometry"]["symmetry_number"]);
        EXPECT_EQ(m[3] != "not chiral", s["geometry"]["chiral"].get<bool>());
        EXPECT_EQ(m[3] == "chiral by conformation", s["chiral_by_conformation"].get<bool>());
        expect_printed(m[4], s["geometry"]["tolerance_angstrom"], "tolerance");
      });
  add(R"(^                     at (\S+) A: (\S+) \(sigma (\d+)\); at (\S+) A: (\S+) \(sigma (\d+)\)$)",
      [](const auto& m, Walk& w) {
        const json& s = (*w.sp)["symmetry"];
        EXPECT_TRUE(s["depends_on_tolerance"].get<bool>());
        for (int k = 0; k < 2; ++k) {
          const json& at = s[k == 0 ? "tight" : "loose"];
          expect_printed(m[1 + 3 * k], at["tolerance_angstrom"], "tolerance");
          expect_words(m[2 + 3 * k], at["point_group"], "point group");
          EXPECT_EQ(std::stoi(m[3 + 3 * k]), at["symmetry_number"]);
        }
      });
  add(R"(^  optical isomers    (\d+)$)",
      [](const auto& m, Walk& w) { EXPECT_EQ(std::stoi(m[1]), (*w.sp)["symmetry"]["optical_isomers"]); });
  add(R"(^  electronic         (\S+): (.*) cm-1 \((.*)\)$)", [](const auto& m, Walk& w) {
    const json& e = (*w.sp)["electronic"];
    expect_words(m[1], e["term"], "term");
    expect_words(m[3], e["source"], "source");
    each_match(m[2], R"((\S+) g=(\d+) at ([^\s,]+))", e["levels"], [](const std::smatch& l, const json& v) {
      expect_words(l[1], v["label"], "level");
      EXPECT_EQ(std::stoi(l[2]), v["degeneracy"]);
      expect_printed(l[3], v["energy_cm1"], "level");
    });
  });
  add(R"(^                     T (\S+) K: S (\S+) cal/mol/K above R ln\(2S\+1\), Cp \+(\S+) cal/mol/K$)",
      [](const auto& m, Walk& w) {
        const json& e = (*w.sp)["electronic"]["effects"].at(w.effect++);
        expect_printed(m[1], e["temperature_k"], "T");
        expect_printed(m[2], e["ds_jmolk"].get<double>() / kCalorie, "electronic S");
        expect_printed(m[3], e["dcp_jmolk"].get<double>() / kCalorie, "electronic Cp");
      });
  add(R"(^  Wigner factor      (.*)$)",
      [](const auto& m, Walk& w) { expect_factors(m[1], (*w.sp)["wigner"], w, "Wigner"); });
  add(R"(^  internal rotors    (none|\d+)$)",
      [](const auto& m, Walk& w) { EXPECT_EQ(m[1] == "none" ? 0u : std::stoul(m[1]), (*w.sp)["rotors"].size()); });
  add(R"(^  rotor (\d+): bond (\d+)-(\d+) \((\S+) A(, partly double: judge whether it turns)?(, a bond forming or breaking)?\), top ([\d ]+), rotor symmetry number (\d+)$)",
      [](const auto& m, Walk& w) {
        w.rotor = std::stoul(m[1]);
        w.row = 0;
        const json& r = w.rot();
        EXPECT_EQ(json({std::stoi(m[2]), std::stoi(m[3])}), r["pivots"]);
        expect_printed(m[4], r["bond_length_angstrom"], "bond length");
        EXPECT_EQ(m[5].matched, r["partial_double"].get<bool>());
        EXPECT_EQ(m[6].matched, r["partial_bond"].get<bool>());
        std::string top;
        for (const json& a : r["top"]) top += (top.empty() ? "" : " ") + a.dump();
        EXPECT_EQ(m[7].str(), top);
        EXPECT_EQ(std::stoi(m[8]), r["symmetry_number"]);
      });
  add(R"(^    reduced moment I\(2,3\) (\S+) amu A\^2; top about the bond (\S+) amu A\^2$)", [](const auto& m, Walk& w) {
    expect_printed(m[1], w.rot()["reduced_moment_amu_a2"], "reduced moment");
    expect_printed(m[2], w.rot()["top_moment_about_bond_amu_a2"], "top's moment");
  });
  add(R"(^    torsional mode (\d+) at (\S+) cm-1, overlap (\S+)(?: \(weak: next mode (\d+), overlap (\S+)\))?( \(shared with another rotor\))?$)",
      [](const auto& m, Walk& w) {
        const json& t = w.rot()["torsional_mode"];
        EXPECT_EQ(std::stoi(m[1]), t["mode"]);
        expect_printed(m[2], t["frequency_cm1"], "torsion");
        expect_printed(m[3], t["overlap"], "overlap");
        EXPECT_EQ(m[4].matched, t["weak"].get<bool>());
        if (m[4].matched) {
          EXPECT_EQ(std::stoi(m[4]), t["next_mode"]);
          expect_printed(m[5], t["next_overlap"], "next overlap");
        }
        EXPECT_EQ(m[6].matched, t["shared"].get<bool>());
      });
  add(R"(^    torsional mode: (the normal modes cannot be read|the output prints no normal modes)$)",
      [](const auto&, Walk& w) { EXPECT_FALSE(w.rot().contains("torsional_mode")); });
  add(R"(^    scan: (\d+) points; V0/2 \(1 - cos (\d+) phi\): V0 (\S+) kJ/mol \((\S+) kcal/mol\), rms (\S+) kJ/mol$)",
      [](const auto& m, Walk& w) {
        const json& c = w.rot()["fit"]["cosine"];
        EXPECT_EQ(std::stoul(m[1]), w.rot()["scan"]["points"].size());
        EXPECT_EQ(std::stoi(m[2]), c["sigma"]);
        expect_printed(m[3], c["v0_kjmol"], "V0");
        expect_printed(m[4], in_unit(c["v0_kjmol"]), "V0");
        expect_printed(m[5], c["rms_kjmol"], "rms");
      });
  add(R"(^    Fourier series, (\d+) terms: c0 (\S+)((?:, a\d+ \S+ b\d+ \S+)*) kJ/mol; rms (\S+) kJ/mol; barrier (\S+) kJ/mol \((\S+) kcal/mol\) at (\S+) deg$)",
      [](const auto& m, Walk& w) {
        const json& f = w.rot()["fit"]["fourier"];
        EXPECT_EQ(std::stoi(m[1]), f["terms"]);
        expect_printed(m[2], f["c0"], "c0");
        std::size_t k = 0;
        each_match(m[3], R"(, a(\d+) (\S+) b\d+ ([^\s,]+))", f["a"], [&](const std::smatch& t, const json& a) {
          EXPECT_EQ(std::stoul(t[1]), ++k);
          expect_printed(t[2], a, "a");
          expect_printed(t[3], f["b"][k - 1], "b");
        });
        expect_printed(m[4], f["rms_kjmol"], "rms");
        expect_printed(m[5], f["barrier_kjmol"], "barrier");
        expect_printed(m[6], in_unit(f["barrier_kjmol"]), "barrier");
        expect_printed(m[7], f["barrier_at_deg"], "barrier angle");
      });
  add(R"(^    scan: no fit \((.*)\)$)",
      [](const auto& m, Walk& w) { expect_words(m[1], w.rot()["fit_refused"], "fit"); });
  add(R"(^    as a (free|hindered) rotor instead of a vibration: ZPE change (\S+) kcal/mol$)",
      [](const auto& m, Walk& w) {
        const json& v = w.rot()["versus_harmonic"];
        expect_words(m[1], v["rotor"], "rotor");
        expect_printed(m[2], in_unit(v["dzpe_kjmol"]), "ZPE change");
      });
  add(R"(^      T (\S+) K: dS (\S+) cal/mol/K, dCp (\S+) cal/mol/K, d\(H-H0\) (\S+) kcal/mol$)",
      [](const auto& m, Walk& w) {
        const json& a = w.rot()["versus_harmonic"]["at"].at(w.row++);
        expect_printed(m[1], a["temperature_k"], "T");
        expect_printed(m[2], a["ds_jmolk"].get<double>() / kCalorie, "rotor dS");
        expect_printed(m[3], a["dcp_jmolk"].get<double>() / kCalorie, "rotor dCp");
        expect_printed(m[4], in_unit(a["dh_kjmol"]), "rotor dH");
      });
  // Notes come before the findings; a finding marked info prints as a note.
  add(R"(^  (note|warning|error): (.*)$)", [](const auto& m, Walk& w) {
    if (m[1] == "note" && w.note < (*w.sp)["notes"].size()) {
      expect_words(m[2], (*w.sp)["notes"][w.note++], "note");
      return;
    }
    const json& f = (*w.sp)["findings"].at(w.finding++);
    EXPECT_EQ(m[1].str(), f["severity"] == "info" ? "note" : f["severity"].get<std::string>());
    expect_words(m[2], f["text"], "finding");
  });
  // What each --rotors option would do: one line per rotor, the JSON's text, and
  // for auto the two differences from the hindered rotor it chose by.
  add(R"(^  With --rotors=(free|auto), a run would do this:$)", [](const auto& m, Walk& w) {
    w.option = m[1];
    w.plan = 0;
    EXPECT_TRUE((*w.sp)["rotor_options"].contains(w.option)) << w.option;
  });
  add(R"(^    - (the rotor about atoms .*?)(?:; against the hindered rotor .* differ by at most (\S+) cal/mol/K for the free rotor and (\S+) for the vibration)?$)",
      [](const auto& m, Walk& w) {
        const json& p = (*w.sp)["rotor_options"][w.option].at(w.plan++);
        const std::string text = m[0].str().substr(6);
        expect_words(text, p["text"], "rotor plan");
        EXPECT_EQ(m[2].matched, p.contains("free_rotor_off_jmolk"));
        if (m[2].matched) {
          expect_printed(m[2], p["free_rotor_off_jmolk"].get<double>() / kCalorie, "free rotor's difference");
          expect_printed(m[3], p["vibration_off_jmolk"].get<double>() / kCalorie, "vibration's difference");
        }
      });
  add(R"(^  To treat the internal rotors:$)", [](const auto&, Walk& w) { EXPECT_FALSE((*w.sp)["rotors"].empty()); });
  add(R"(^    - bond (\d+)-(\d+): (?:take the frequency (\S+) cm-1(?: \(vibration line (\d+)\))?|find the torsional frequency by hand \(.*\) and take it) out of (\S+)\.vibs and (\S+)\.therm, and put in its place a one-dimensional internal rotor with reduced moment (\S+) amu A\^2 and symmetry number (\d+)(?:, barrier (\S+) kcal/mol \(the Fourier series above\)| \(free rotor: no scan given; a scan with --scan gives its barrier\))$)",
      [](const auto& m, Walk& w) {
        const json& r = (*w.sp)["rotors"].at(w.instruction++);
        EXPECT_EQ(json({std::stoi(m[1]), std::stoi(m[2])}), r["pivots"]);
        EXPECT_EQ(m[3].matched, r.contains("torsional_mode"));
        if (m[3].matched) expect_printed(m[3], r["torsional_mode"]["frequency_cm1"], "frequency");
        // The vibration's line is its place among the real frequencies, which the JSON only counts.
        if (m[4].matched) {
          EXPECT_LE(std::stoi(m[4]), (*w.sp)["frequencies"]["real"].get<int>());
        }
        const std::string file = (*w.sp)["file"];
        EXPECT_EQ(m[5].str(), file.substr(0, file.rfind('.')));
        EXPECT_EQ(m[6].str(), m[5].str());
        expect_printed(m[7], r["reduced_moment_amu_a2"], "instruction's moment");
        EXPECT_EQ(std::stoi(m[8]), r["symmetry_number"]);
        EXPECT_EQ(m[9].matched, r.contains("fit"));
        if (m[9].matched) expect_printed(m[9], in_unit(r["fit"]["fourier"]["barrier_kjmol"]), "instruction's barrier");
      });
  // The network: its channels and TS, each from its own side, and per TS how its sides were found.
  add(R"(^  channel +E\(0 K\)   measured from \((.+)\)$)", [](const auto& m, Walk& w) {
    EXPECT_EQ(m[1].str(), w.unit);
    EXPECT_EQ(w.channel, 0u);
  });
  add(R"(^  TS +E\(0 K\) +forward +reverse   joins \((.+)\)$)", [](const auto& m, Walk& w) {
    EXPECT_EQ(m[1].str(), w.unit);
    EXPECT_EQ(w.channel, w.net()["channels"].size()) << "every channel before the TS";
    w.ts_table = true;
  });
  add(R"(^  (\S.*?) +(-?\d+\.\d{4}|-) +(-?\d+\.\d{4}|-) +(-?\d+\.\d{4}|-)   (.+) <-> (.+?)(  \(mixed levels\))?$)",
      [](const auto& m, Walk& w) {
        EXPECT_TRUE(w.ts_table);
        const json& t = w.net()["transition_states"].at(w.ts_row++);
        expect_words(m[1], t["name"], "TS");
        expect_energy(m[2], t["energy_0k_kjmol"], w, "TS energy");
        expect_energy(m[3], t["barrier_forward_kjmol"], w, "forward barrier");
        expect_energy(m[4], t["barrier_reverse_kjmol"], w, "reverse barrier");
        EXPECT_EQ(m[5].str(), side_words(t["sides"][0]));
        EXPECT_EQ(m[6].str(), side_words(t["sides"][1]));
        EXPECT_EQ(m[7].matched, t["mixed_levels"].get<bool>());
      });
  add(R"(^  (\S.*?) +(-?\d+\.\d{4})   (\S.*?)(  \(mixed levels\))?$)", [](const auto& m, Walk& w) {
    EXPECT_FALSE(w.ts_table);
    const json& c = w.net()["channels"].at(w.channel++);
    expect_words(m[1], c["label"], "channel");
    expect_printed(m[2], in_named_unit(c["energy_0k_kjmol"], w), "channel energy");
    expect_words(m[3], c["measured_from"], "measured from");
    EXPECT_EQ(m[4].matched, c["mixed_levels"].get<bool>());
  });
  add(R"(^  (\S.*):$)", [](const auto& m, Walk& w) {
    EXPECT_EQ(w.ts_row, w.net()["transition_states"].size()) << "the TS table before the TS";
    ++w.ts_block;
    w.side = 0;
    expect_words(m[1], w.ts()["name"], "TS");
  });
  add(R"(^    side (\d): (.+?) \((matched by bond graph|matched by formula only|as stated by --channel|not found)(.*)\)$)",
      [](const auto& m, Walk& w) {
        static const std::map<std::string, std::string> kind = {{"bond_graph", "matched by bond graph"},
                                                                {"formula_only", "matched by formula only"},
                                                                {"stated", "as stated by --channel"},
                                                                {"not_found", "not found"}};
        EXPECT_EQ(std::stoul(m[1]), ++w.side);
        const json& s = w.ts()["sides"].at(w.side - 1);
        EXPECT_EQ(m[2].str(), side_words(s));
        EXPECT_EQ(m[3].str(), kind.at(s["match"].get<std::string>()));
        // Per fragment: the formula looked for where no species is it, and the species of that formula.
        std::string more;
        for (const json& f : s["fragments"]) {
          const std::string formula = f["formula"];
          if (f["species"].is_null()) more += "; looked for " + formula;
          if (!f["formula_candidates"].empty()) more += "; " + formula + " candidates:";
          for (const json& c : f["formula_candidates"]) more += " " + c.get<std::string>();
        }
        EXPECT_EQ(m[4].str(), more);
      });
  add(R"(^    template line: X Y = (\d+|-) (\d+|-); Del-E forward (\S+), reverse (\S+) (.+)$)",
      [](const auto& m, Walk& w) {
        const json& t = w.ts();
        EXPECT_EQ(w.side, 2u) << "both sides before the template line";
        for (int k = 0; k < 2; ++k)
          EXPECT_EQ(m[1 + k].str(), t["template_indexes"][k].is_null() ? "-" : t["template_indexes"][k].dump());
        expect_energy(m[3], t["barrier_forward_kjmol"], w, "template forward");
        expect_energy(m[4], t["barrier_reverse_kjmol"], w, "template reverse");
        EXPECT_EQ(m[5].str(), w.unit);
      });
  add(R"(^    Wigner factor: (.*)$)", [](const auto& m, Walk& w) {
    ++w.wigner_lines;
    expect_factors(m[1], w.ts()["wigner"], w, "TS Wigner");
  });
  add(R"(^    Eckart factor: none \((.*)\)$)", [](const auto& m, Walk& w) {
    ++w.eckart_lines;
    EXPECT_TRUE(w.ts()["eckart"].empty());
    expect_words(m[1], w.ts()["eckart_missing"], "no Eckart factor");
  });
  add(R"(^    Eckart factor: (.*)$)", [](const auto& m, Walk& w) {
    ++w.eckart_lines;
    expect_factors(m[1], w.ts()["eckart"], w, "Eckart");
  });
  add(R"(^(note|warning|error): (.*)$)", [](const auto& m, Walk& w) {
    const json& f = w.report["findings"].at(w.batch++);
    EXPECT_EQ(m[1].str(), f["severity"] == "info" ? "note" : f["severity"].get<std::string>());
    expect_words(m[2], f["text"], "batch finding");
  });
  return rules;
}

}  // namespace

// One run over logs that between them print every kind of line (a scan's fits,
// free and hindered rotors, weak and shared torsions, a transition state,
// composite energies, an atom, electronic levels, chirality, an unreadable
// file, a network with a TS whose two sides are found and one whose product is
// not): the text and the JSON of it say the same, number for number.
TEST(CheckReportNumbers, TextReportHeldToTheJsonOfTheSameRun) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  const fs::path g = x2qtest::gaussian_dir(), d = x2qtest::fixture_dir() / "driver";
  for (const char* f : {"butadiene12.log", "butadiene12_scan_1_2.log", "dvb.log", "ts_h_c2h4.log", "c2h4.log", "h.log",
                        "ts1.log", "ch4.log", "nh2.log", "ch3.log", "nh3.log"})
    fs::create_symlink(g / f, f);
  for (const char* f : {"chfclbr.log", "h2o2.log"}) fs::create_symlink(d / f, f);
  write_log("o.log", x2qtest::frequency_log(3, "O(3)", {{8, 0, 0, 0}}, {}, 1, -75.0));
  x2qtest::write_file("notes.txt", "nothing a program wrote\n");
  write_cfg("298.15 1000", 2, {"h.log"});
  const std::vector<std::string> files = {"butadiene12.log", "--scan",        "butadiene12_scan_1_2.log",
                                          "dvb.log",         "ts_h_c2h4.log", "c2h4.log",
                                          "h.log",           "o.log",         "chfclbr.log",
                                          "h2o2.log",        "notes.txt",     "ts1.log",
                                          "ch4.log",         "nh2.log",       "ch3.log",
                                          "nh3.log"};
  std::vector<std::string> args = {"--check"};
  args.insert(args.end(), files.begin(), files.end());
  const auto t = run_check(args);
  args.insert(args.begin() + 1, "--json");
  const auto r = run_check(args);
  EXPECT_EQ(t.status, r.status);
  Walk w;
  w.report = json::parse(r.out);
  const auto rules = report_rules();
  for (const std::string& line : lines_of(t.out)) {
    SCOPED_TRACE(line);
    bool held = false;
    for (const auto& [re, check] : rules) {
      std::smatch m;
      if (!std::regex_match(line, m, re)) continue;
      check(m, w);
      held = true;
      break;
    }
    EXPECT_TRUE(held) << "a line of the text report without its JSON counterpart";
  }
  // Nothing of the JSON left out of the text.
  EXPECT_EQ(w.species, w.report["species"].size());
  EXPECT_EQ(w.batch, w.report["findings"].size());
  const json& ts = w.net()["transition_states"];
  EXPECT_EQ(w.channel, w.net()["channels"].size());
  EXPECT_EQ(w.ts_row, ts.size());
  EXPECT_EQ(w.ts_block, ts.size());
  EXPECT_EQ(w.eckart_lines, ts.size());
  EXPECT_EQ(w.wigner_lines, static_cast<std::size_t>(std::count_if(
                                ts.begin(), ts.end(), [](const json& t) { return !t["wigner"].empty(); })));
  std::size_t findings = 0, notes = 0;
  for (const json& s : w.report["species"])
    findings += s["findings"].size(), notes += s.value("notes", json::array()).size();
  std::size_t printed = 0;
  for (const std::string& line : lines_of(t.out))
    printed += std::regex_match(line, std::regex(R"(^  (note|warning|error): .*)"));
  EXPECT_EQ(printed, findings + notes);
}
