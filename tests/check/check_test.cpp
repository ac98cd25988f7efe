// The read-only check over the real logs: what each log prints beside what
// its geometry says, the findings, and that nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_command.hpp"
#include "support/scan_totals.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using x2qtest::has_finding;
using x2qtest::run_check;

TEST(Check, ReportsWhatTheLogsPrintAndWhatTheGeometrySays) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  const fs::path g = x2qtest::gaussian_dir();
  std::vector<std::string> args = {"--check", "--json"};
  for (const char* f : {"c2h4.log", "ch4.log", "nh3.log", "o2.log", "h.log", "ts_h_c2h4.log", "dvb.log"})
    args.push_back((g / f).string());
  const auto r = run_check(args);
  ASSERT_LE(r.status, 1) << r.err;
  const json j = json::parse(r.out);
  ASSERT_EQ(j.at("species").size(), 7u);
  EXPECT_TRUE(fs::is_empty(cwd.path())) << "the check writes no file";

  struct Row {
    std::size_t at;
    const char* group;
    int sigma;
    int printed;  // the log's own number
  };
  // Known point groups; ethylene's log ran in a subgroup and prints 1.
  for (const Row& row :
       {Row{0, "D2h", 4, 1}, Row{1, "Td", 12, 12}, Row{2, "C3v", 3, 3}, Row{3, "D*h", 2, 2}, Row{6, "C2h", 2, 2}}) {
    const json& s = j["species"][row.at];
    SCOPED_TRACE(s.at("file").get<std::string>());
    EXPECT_EQ(s["symmetry"]["geometry"]["point_group"], row.group);
    EXPECT_EQ(s["symmetry"]["geometry"]["symmetry_number"], row.sigma);
    EXPECT_EQ(s["symmetry"]["output"]["symmetry_number"], row.printed);
    EXPECT_EQ(has_finding(s, "symmetry-number"), row.sigma != row.printed);
    EXPECT_EQ(s["symmetry"]["optical_isomers"], 1);
    if (row.at != 6) {
      EXPECT_TRUE(s["rotors"].empty());
    }
  }
  // Divinylbenzene's vinyl groups turn about conjugated bonds: reported, flagged.
  ASSERT_EQ(j["species"][6]["rotors"].size(), 2u);
  for (const json& r : j["species"][6]["rotors"]) EXPECT_TRUE(r["partial_double"].get<bool>());
  EXPECT_EQ(j["species"][3]["linear"], true);

  // The CBS-QB3 jobs: the 0 K energy as printed, and not used without the option.
  const json& c2h4 = j["species"][0];
  ASSERT_EQ(c2h4["energies"]["composite"].size(), 1u);
  EXPECT_EQ(c2h4["energies"]["composite"][0]["method"], "CBS-QB3");
  EXPECT_DOUBLE_EQ(c2h4["energies"]["composite"][0]["e0_hartree"].get<double>(), -78.416641);
  EXPECT_EQ(c2h4["energies"]["used"], "E+ZPE");
  EXPECT_TRUE(has_finding(c2h4, "composite-unused"));
  EXPECT_EQ(j["species"][4]["atoms"], 1);

  // A transition state named on the command line: its imaginary frequency and
  // Wigner factor at the default temperature.
  const json& ts = j["species"][5];
  ASSERT_EQ(ts["frequencies"]["imaginary_cm1"].size(), 1u);
  const double nu = ts["frequencies"]["imaginary_cm1"][0];
  const double u = 1.438776877 * nu / 298.15;  // h c nu / k T, second radiation constant in cm K
  ASSERT_EQ(ts["wigner"].size(), 1u);
  EXPECT_NEAR(ts["wigner"][0].get<double>(), 1 + u * u / 24, 1e-9);

  // The programs agree, the levels of theory do not (CBS-QB3, B3LYP jobs).
  bool levels = false;
  for (const json& f : j["findings"]) levels = levels || f["code"] == "levels-differ";
  EXPECT_TRUE(levels);
}

TEST(Check, ConfigurationTypesGiveTheirFindingsAndTheStatus) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  const fs::path g = x2qtest::gaussian_dir();
  for (const char* f : {"ch4.log", "ts1.log", "nh2.log"}) fs::create_symlink(g / f, f);
  // ts1 listed as a WELL: an imaginary frequency in a minimum is an error.
  x2qtest::write_file("sorvantelic.cfg",
                      " KCAL\r\n 2\r\n 300 1000\r\n ATM\r\n 1\r\n 1\r\n 10    400     900     50000\r\n"
                      " 1 ch4.log WELL\r\n 2 ts1.log WELL\r\n 3 nh2.log prod\r\n");
  const std::string before = x2qtest::read_file("sorvantelic.cfg");
  const auto r = run_check({"--check", "--json"});
  EXPECT_EQ(r.status, 1) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["temperatures_k"], json({300.0, 1000.0}));
  ASSERT_EQ(j["species"].size(), 3u);
  EXPECT_EQ(j["species"][1]["type"], "WELL");
  EXPECT_TRUE(has_finding(j["species"][1], "imaginary-in-minimum"));
  EXPECT_FALSE(has_finding(j["species"][0], "imaginary-in-minimum"));
  // Types are taken as written, as the batch takes them.
  EXPECT_EQ(j["species"][2]["type"], "prod");
  EXPECT_TRUE(has_finding(j["species"][2], "unknown-type"));
  EXPECT_FALSE(has_finding(j["species"][0], "unknown-type"));
  EXPECT_EQ(x2qtest::read_file("sorvantelic.cfg"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(cwd.path()), fs::directory_iterator{}), 4);

  // The text report says the same in words.
  const auto t = run_check({"--check"});
  EXPECT_EQ(t.status, 1);
  EXPECT_NE(t.out.find("== ts1.log (WELL)"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("error: a WELL with 1 imaginary frequency"), std::string::npos) << t.out;
}

TEST(Check, UnreadableFilesAreFileFailures) {
  x2qtest::TempCwd cwd;
  x2qtest::write_file("notes.txt", "nothing a program wrote\n");
  const auto missing = run_check({"--check", "absent.log"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("absent.log"), std::string::npos);
  const auto foreign = run_check({"--check", "--json", "notes.txt"});
  EXPECT_GE(foreign.status, 1);
  const json j = json::parse(foreign.out);
  EXPECT_EQ(j["species"][0]["read"], false);
  EXPECT_NE(j["species"][0]["error"].get<std::string>().find("notes.txt"), std::string::npos);
}

// A geometry the symmetry finder refuses (two hydrogens 0.01 A apart, as in
// a damaged output) is an error finding of its species, not the end of the check.
TEST(Check, AGeometryWithCoincidentAtomsIsAFinding) {
  x2qtest::TempCwd cwd;
  std::string log = x2qtest::read_file(x2qtest::fixture_dir() / "driver" / "h2o2.log");
  const std::string h4 = "      4          1             0        0.534177   -0.791949   -0.893439";
  const std::size_t at = log.find(h4);
  ASSERT_NE(at, std::string::npos);
  log.replace(at, h4.size(), "      4          1             0        0.534177    0.791949    0.883439");
  x2qtest::write_file("bad.log", log);
  const auto r = run_check({"--check", "--json", "bad.log"});
  EXPECT_EQ(r.status, 1) << r.err << r.out;
  const json j = json::parse(r.out);
  EXPECT_TRUE(j["species"][0]["read"].get<bool>());
  EXPECT_TRUE(has_finding(j["species"][0], "geometry-unusable"));
}

// A scan that cannot be read is a finding of its species, whose block stands.
TEST(Check, AnUnreadableScanIsAnErrorFinding) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  const auto r = run_check(
      {"--check", "--json", (x2qtest::gaussian_dir() / "butadiene12.log").string(), "--scan", "absent_scan.log"});
  EXPECT_EQ(r.status, 1) << r.err;
  const json j = json::parse(r.out);
  const json& sp = j["species"][0];
  EXPECT_TRUE(sp["read"].get<bool>());
  EXPECT_TRUE(has_finding(sp, "scan-unreadable"));
  ASSERT_EQ(sp["rotors"].size(), 1u);
  EXPECT_FALSE(sp["rotors"][0].contains("fit"));
}

// Normal modes that cannot be read are a warning naming the line; the rotors
// stand without a torsional mode.
TEST(Check, UnreadableNormalModesAreAWarningNamingTheLine) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  std::string log = x2qtest::read_file(x2qtest::gaussian_dir() / "butadiene12.log");
  const std::size_t head = log.find("  Atom  AN      X      Y      Z");
  ASSERT_NE(head, std::string::npos);
  const std::size_t row = log.find('\n', head) + 1, dot = log.find("0.", row);
  log[dot] = 'O';
  x2qtest::write_file("broken_modes.log", log);
  const long line = static_cast<long>(std::count(log.begin(), log.begin() + static_cast<long>(row), '\n')) + 1;
  const auto r = run_check({"--check", "--json", "broken_modes.log"});
  EXPECT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  const json& sp = j["species"][0];
  ASSERT_EQ(sp["rotors"].size(), 1u);
  EXPECT_FALSE(sp["rotors"][0].contains("torsional_mode"));
  bool named = false;
  for (const json& f : sp.at("findings"))
    if (f.at("code") == "modes-unreadable")
      named = f.at("severity") == "warning" &&
              f.at("text").get<std::string>().find("broken_modes.log line " + std::to_string(line) +
                                                   ": displacement") != std::string::npos;
  EXPECT_TRUE(named) << sp.at("findings").dump(1);
}

TEST(Check, ButadieneMethylRotorWithItsScan) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  const fs::path g = x2qtest::gaussian_dir();
  const fs::path scan = g / "butadiene12_scan_1_2.log";
  const auto r = run_check({"--check", "--json", (g / "butadiene12.log").string(), "--scan", scan.string()});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  const json j = json::parse(r.out);
  const json& sp = j["species"][0];
  ASSERT_EQ(sp["rotors"].size(), 1u);
  const json& rot = sp["rotors"][0];
  EXPECT_EQ(rot["pivots"], json({1, 2}));
  EXPECT_EQ(rot["top"], json({1, 5, 6, 7}));
  EXPECT_EQ(rot["symmetry_number"], 3);
  EXPECT_GT(rot["torsional_mode"]["overlap"].get<double>(), 0.8);
  ASSERT_TRUE(rot.contains("fit")) << rot.dump(1);
  ASSERT_EQ(rot["scan"]["points"].size(), 13u);
  // The barrier lies at or a little above the highest scanned point (30 degree
  // steps miss the true top by little for a threefold potential).
  const std::vector<double> e = x2qtest::scan_totals(scan, "E(B2PLYPD3) =");
  ASSERT_EQ(e.size(), 13u);
  const double top = (*std::max_element(e.begin(), e.end()) - e.front()) * 2625.4996394799;
  const double barrier = rot["fit"]["fourier"]["barrier_kjmol"];
  EXPECT_GE(barrier, top - 1e-3);
  EXPECT_LT(barrier, top + 0.3);
  ASSERT_TRUE(rot.contains("versus_harmonic"));
  EXPECT_EQ(rot["versus_harmonic"]["rotor"], "hindered");

  const auto t = run_check({"--check", (g / "butadiene12.log").string(), "--scan", scan.string()});
  EXPECT_NE(t.out.find("take the frequency"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("reduced moment"), std::string::npos);
}

// Outputs are not always UTF-8 (a title or route typed in Latin-1): the JSON
// report stays valid, with the byte replaced, rather than failing.
TEST(Check, JsonOfAnOutputThatIsNotUtf8) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  std::string log = x2qtest::read_file(x2qtest::gaussian_dir() / "ch4.log");
  const std::size_t route = log.find("\n #");
  ASSERT_NE(route, std::string::npos);
  log.insert(route + 3, "caf\xe9 ");
  x2qtest::write_file("latin1.log", log);
  const auto r = run_check({"--check", "--json", "latin1.log"});
  EXPECT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_NE(j["species"][0]["route"].get<std::string>().find("caf\xef\xbf\xbd"), std::string::npos);
}

// Two revisions of one Gaussian version are one program; the JSON report
// carries each species' frequencies and geometry; a configuration whose
// template would hold more wells and products than it can number is the
// batch's error, here too; and a file no program wrote says so in the run's words.
TEST(Check, RevisionsDataTheNumberingLimitAndOneWording) {
  x2qtest::TempCwd cwd;
  const std::string hf = x2qtest::read_file(x2qtest::fixture_dir() / "driver" / "hf.log");
  x2qtest::write_file("b05.log", " Gaussian 03:  x86-Linux-G03RevB.05 31-Oct-2004\n" + hf);
  x2qtest::write_file("d01.log", " Gaussian 03:  IA64L-G03RevD.01 13-Oct-2005\n" + hf);
  x2qtest::write_file("g09.log", " Gaussian 09:  ES64L-G09RevD.01 24-Apr-2013\n" + hf);
  const auto two = run_check({"--check", "--json", "b05.log", "d01.log"});
  const json j = json::parse(two.out);
  ASSERT_EQ(j["species"].size(), 2u) << two.out;
  EXPECT_EQ(j["species"][0]["version"], "03 Revision B.05");
  for (const json& f : j["findings"]) EXPECT_NE(f["code"], "programs-differ") << f;
  const json other = json::parse(run_check({"--check", "--json", "b05.log", "g09.log"}).out);
  bool differ = false;
  for (const json& f : other["findings"]) differ = differ || f["code"] == "programs-differ";
  EXPECT_TRUE(differ) << other["findings"];

  // HF: one real frequency and two atoms, as the fixture prints them.
  const json& s = j["species"][0];
  EXPECT_EQ(s["geometry"]["symbols"], json({"H", "F"}));
  ASSERT_EQ(s["geometry"]["coordinates_angstrom"].size(), 2u);
  EXPECT_EQ(s["geometry"]["coordinates_angstrom"][0].size(), 3u);
  EXPECT_EQ(s["frequencies"]["real_cm1"].size(), s["frequencies"]["real"].get<std::size_t>());
  EXPECT_EQ(s["frequencies"]["imaginary_cm1"], json::array());

  std::string cfg = " KCAL\r\n 1\r\n 298\r\n BAR\r\n 1\r\n 1\r\n 10    400     900     50000\r\n";
  for (int k = 1; k <= 100; ++k) cfg += " " + std::to_string(k) + " b05.log " + (k % 2 ? "WELL" : "PROD") + "\r\n";
  x2qtest::write_file("sorvantelic.cfg", cfg);
  const auto many = run_check({"--check"});
  EXPECT_EQ(many.status, 1) << many.err;
  EXPECT_NE(many.out.find("more than 99 wells and products (100): the batch stops before its template"),
            std::string::npos)
      << many.out.substr(many.out.size() - 600);

  x2qtest::write_file("empty.log", "");
  fs::copy_file(x2qtest::fixture_dir() / "badinput" / "optonly.log", "optonly.log");
  const auto refused = run_check({"--check", "empty.log", "optonly.log"});
  for (const char* words : {"empty.log: not a frequency-calculation output of a program x2quindarol reads",
                            "optonly.log: not a frequency-calculation output: no zero-point correction"})
    EXPECT_NE(refused.out.find(words), std::string::npos) << refused.out;
}

// Ethyl as a WELL: its CH2 torsion is the imaginary mode (114.6i cm-1, overlap
// 0.97 with the torsion), not the 466.8 cm-1 wag, and the rotor is sixfold
// (CH2 against CH3) as Arkane counts it; the advice removes nothing.
TEST(Check, EthylTorsionIsItsImaginaryModeAndSixfold) {
  REALWORLD_OR_SKIP();
  x2qtest::TempCwd cwd;
  fs::create_symlink(x2qtest::realworld_dir() / "ethyl_cbsqb3.log", "ethyl.log");
  x2qtest::write_file("sorvantelic.cfg",
                      " KCAL\n 1\n 298.15\n BAR\n 1\n 1\n 10    400     900     50000\n 1 ethyl.log WELL\n");
  const auto r = run_check({"--check", "--json"});
  ASSERT_EQ(r.status, 1) << r.err;  // the imaginary frequency of a WELL stays an error
  const json sp = json::parse(r.out)["species"][0];
  ASSERT_EQ(sp["rotors"].size(), 1u);
  const json& rot = sp["rotors"][0];
  EXPECT_EQ(rot["symmetry_number"], 6);
  EXPECT_EQ(rot["top_symmetry_number"], 2);
  EXPECT_EQ(rot["frame_symmetry_number"], 3);
  EXPECT_EQ(rot["torsional_mode"]["mode"], 1);
  EXPECT_NEAR(rot["torsional_mode"]["frequency_cm1"].get<double>(), -114.6, 0.05);
  EXPECT_NEAR(rot["torsional_mode"]["overlap"].get<double>(), 0.97, 0.005);
  EXPECT_FALSE(has_finding(sp, "torsion-mode-weak"));
  ASSERT_EQ(sp["rotor_options"]["free"].size(), 1u);
  EXPECT_TRUE(sp["rotor_options"]["free"][0]["applied"].get<bool>());

  const auto t = run_check({"--check"});
  EXPECT_NE(t.out.find("torsional mode 1 at 114.63i cm-1 (imaginary)"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("remove nothing, and add a one-dimensional internal rotor with reduced moment 1.1148 amu A^2 "
                       "and symmetry number 6"),
            std::string::npos)
      << t.out;
  EXPECT_EQ(t.out.find("take the frequency"), std::string::npos);
}

// Ethyl's relaxed scan has six minima of one depth in a full turn (counted
// from the log's own energies), the rotor's symmetry number, and its cosine
// fit takes that period. The scan is taken without its trailing frequency job,
// which only repeats the start.
TEST(Check, EthylScanIsSixfoldAndSoIsItsCosineFit) {
  REALWORLD_OR_SKIP();
  x2qtest::TempCwd cwd;
  const fs::path rw = x2qtest::realworld_dir();
  const std::string scan = x2qtest::read_file(rw / "ethyl_scan_72.log");
  const std::size_t end = scan.find("Normal termination");
  ASSERT_NE(end, std::string::npos);
  x2qtest::write_file("ethyl_scan.log", scan.substr(0, scan.find('\n', end) + 1));
  std::vector<double> e = x2qtest::scan_totals("ethyl_scan.log", "E(UB+HF-LYP) =");
  ASSERT_EQ(e.size(), 73u);  // 5 degree steps over a full turn, the start repeated at the end
  e.pop_back();
  const double top = *std::max_element(e.begin(), e.end()) - e.front();
  int minima = 0;
  for (std::size_t k = 0; k < e.size(); ++k) {
    const double prev = e[(k + e.size() - 1) % e.size()], next = e[(k + 1) % e.size()];
    if (e[k] <= prev && e[k] < next) {
      ++minima;
      EXPECT_LT(e[k] - e.front(), 0.05 * top) << "point " << k;
    }
  }
  EXPECT_EQ(minima, 6);

  const auto r = run_check({"--check", "--json", (rw / "ethyl_cbsqb3.log").string(), "--scan", "ethyl_scan.log"});
  const json sp = json::parse(r.out)["species"][0];
  ASSERT_EQ(sp["rotors"].size(), 1u);
  const json& rot = sp["rotors"][0];
  ASSERT_TRUE(rot.contains("fit")) << sp.dump(1);
  EXPECT_EQ(rot["fit"]["cosine"]["sigma"], 6);
  EXPECT_EQ(rot["scan"]["points"].size(), 73u);
}

// A scan whose points fall below its start: a warning with the lowest point's
// angle and its depth below the start in the run's unit, from the log's own
// energies (the start raised by 2 mhartree here).
TEST(Check, AScanBelowItsStartFindsALowerConformer) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd cwd;
  const fs::path g = x2qtest::gaussian_dir();
  std::string scan = x2qtest::read_file(g / "butadiene12_scan_1_2.log");
  const std::string start = "-0.15588134014829D+03", raised = "-0.15587934014829D+03";
  for (std::size_t at; (at = scan.find(start)) != std::string::npos;) scan.replace(at, start.size(), raised);
  x2qtest::write_file("raised_scan.log", scan);
  const std::vector<double> e = x2qtest::scan_totals("raised_scan.log", "E(B2PLYPD3) =");
  ASSERT_EQ(e.size(), 13u);
  const auto low = std::min_element(e.begin(), e.end());
  const double below_kcal = (e.front() - *low) * 627.509474;
  const long point = low - e.begin();  // 30 degree steps from the start

  const auto r = run_check({"--check", "--json", (g / "butadiene12.log").string(), "--scan", "raised_scan.log"});
  const json sp = json::parse(r.out)["species"][0];
  std::string text;
  for (const json& f : sp.at("findings"))
    if (f.at("code") == "scan-lower-conformer" && f.at("severity") == "warning") text = f.at("text");
  ASSERT_FALSE(text.empty()) << sp.at("findings").dump(1);
  const std::size_t deg = text.find(" deg from the start");
  ASSERT_NE(deg, std::string::npos) << text;
  const std::size_t deg_from = text.rfind(", ", deg) + 2;
  EXPECT_NEAR(std::stod(text.substr(deg_from, deg - deg_from)), 30.0 * static_cast<double>(point), 3.0) << text;
  const std::size_t lies = text.find("lies ") + 5;
  EXPECT_NEAR(std::stod(text.substr(lies)), below_kcal, 1e-3) << text;
  EXPECT_NE(text.find("kcal/mol below it"), std::string::npos) << text;
}

// H2O2 is chiral only by its conformation; its O-O rotor over a full turn
// passes through both mirror forms, so with the rotor it is one species.
TEST(Check, AFullTurnRotorMakesOneOpticalIsomer) {
  x2qtest::TempCwd cwd;
  const auto r = run_check({"--check", "--json", (x2qtest::fixture_dir() / "driver" / "h2o2.log").string()});
  const json sp = json::parse(r.out)["species"][0];
  EXPECT_EQ(sp["symmetry"]["optical_isomers"], 2);
  bool said = false;
  for (const json& f : sp.at("findings"))
    said = said || (f.at("code") == "optical-isomers-with-rotor" &&
                    f.at("text").get<std::string>().find("optical-isomer count is 1, not 2") != std::string::npos);
  EXPECT_TRUE(said) << sp.at("findings").dump(1);
}

// The chosen geometry against the moments Gaussian printed with its
// thermochemistry. c3h7_ts4's optimisation ends "Optimization completed on the
// basis of negligible forces.": with that line the optimised geometry is the
// one the thermochemistry used; without it the input geometry is left, 5-7 %
// off, and the check says so naming both.
TEST(Check, GeometryAgainstThePrintedMomentsOfInertia) {
  REALWORLD_OR_SKIP();
  x2qtest::TempCwd cwd;
  const std::string log = x2qtest::read_file(x2qtest::realworld_dir() / "c3h7_ts4.log");
  x2qtest::write_file("ts4.log", log);
  std::string cut = log;
  const std::string done = "Optimization completed on the basis of negligible forces.";
  for (std::size_t at; (at = cut.find(done)) != std::string::npos;) cut.replace(at, done.size(), "Optimization ended.");
  x2qtest::write_file("ts4_cut.log", cut);
  const auto r = run_check({"--check", "--json", "ts4.log", "ts4_cut.log"});
  const json j = json::parse(r.out);
  const json& good = j["species"][0];
  const json& bad = j["species"][1];
  EXPECT_FALSE(has_finding(good, "moments-differ")) << good.at("findings").dump(1);
  ASSERT_TRUE(has_finding(bad, "moments-differ")) << bad.at("findings").dump(1);
  for (const json& f : bad.at("findings"))
    if (f.at("code") == "moments-differ") {
      EXPECT_EQ(f.at("severity"), "error");
      // Gaussian's thermochemistry: 13.21535 5.10979 4.22896 GHz, I = 505379.0 / B(MHz) amu A^2.
      EXPECT_NE(
          f.at("text").get<std::string>().find(
              "25.5131 84.1885 91.5054 amu A^2 from the geometry, 38.2418 98.9041 119.5044 printed by the program"),
          std::string::npos)
          << f.at("text");
    }
  EXPECT_EQ(r.status, 1);
}

// The check reads molecules past the run's 900 atoms and frequencies.
TEST(Check, ReadsAMoleculeLargerThanTheSuiteTakes) {
  x2qtest::TempCwd cwd;
  std::ostringstream table;
  table << "                         Standard orientation:\n ----\n head\n head\n ----\n";
  const int n = 1200;
  for (int i = 0; i < n; ++i)
    table << "    " << i + 1 << "          1             0        " << (i % 10) * 1.5 << "    " << (i / 10 % 10) * 1.5
          << "    " << (i / 100) * 1.5 << "\n";
  table << " ---------------------------------------------------------------------\n";
  std::ostringstream log;
  log << " Charge =  0 Multiplicity = 1\n" << table.str() << " Stoichiometry    H1200\n";
  for (int i = 0; i < 3 * n - 6; i += 3)
    log << " Frequencies --   " << 100 + i << ".0000   " << 101 + i << ".0000   " << 102 + i << ".0000\n";
  log << " - Thermochemistry -\n Temperature   298.150 Kelvin.\n Zero-point correction=   0.1\n"
      << " Sum of electronic and zero-point Energies=           -600.000000\n";
  x2qtest::write_file("big.log", log.str());
  const auto r = run_check({"--check", "--json", "big.log"});
  const json j = json::parse(r.out);
  ASSERT_TRUE(j["species"][0]["read"].get<bool>()) << j["species"][0].dump(1);
  EXPECT_EQ(j["species"][0]["frequencies"]["real"], 3 * n - 6);
}
