// The scan reader on the real butadiene scan (checked against what Gaussian
// itself prints: the archive entry's energies and the optimised dihedral of
// each point), on small cuts of it, and on damaged scans.
#include "readers/gaussian/read_gaussian_scan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diag/input_error.hpp"
#include "support/expect_throw.hpp"
#include "support/test_dirs.hpp"
#include "textio/failure.hpp"
#include "textio/text_file.hpp"

namespace {

using x2q::read_gaussian_scan;

std::vector<double> numbers_of(const std::string& list) {
  std::vector<double> v;
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ',')) v.push_back(std::stod(item));
  return v;
}

// The archive entry's per-point energy list `key` ("HF", "MP2"), read from the
// joined archive lines.
std::vector<double> archive_list(const std::string& log, const std::string& key) {
  std::ifstream in(log);
  std::string line, archive;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind(" 1\\1\\", 0) == 0) inside = true;
    if (inside) archive += line.substr(1);
    if (inside && line.find("\\@") != std::string::npos) break;
  }
  const auto at = archive.find("\\" + key + "=");
  if (at == std::string::npos) return {};
  const auto from = at + key.size() + 2;
  return numbers_of(archive.substr(from, archive.find('\\', from) - from));
}

// The value of D(5,1,2,3) in each "Optimized Parameters" table.
std::vector<double> optimised_dihedrals(const std::string& log) {
  std::ifstream in(log);
  std::string line;
  std::vector<double> v;
  while (std::getline(in, line))
    if (line.find("D(5,1,2,3)") != std::string::npos && line.find("-DE/DX") != std::string::npos)
      v.push_back(std::stod(line.substr(line.find("D(5,1,2,3)") + 10)));
  return v;
}

TEST(ReadGaussianScan, ButadieneMethylScanAgreesWithWhatGaussianPrints) {
  GAUSSIAN_OR_SKIP();
  const std::string log = (x2qtest::gaussian_dir() / "butadiene12_scan_1_2.log").string();
  const auto scan = read_gaussian_scan(log);
  EXPECT_EQ(scan.atoms, (std::array<int, 4>{5, 1, 2, 3}));
  EXPECT_EQ(scan.steps, 12);
  EXPECT_DOUBLE_EQ(scan.step, 30.0);
  EXPECT_TRUE(scan.relaxed);
  EXPECT_EQ(scan.energy_kind, "B2PLYPD3");
  EXPECT_TRUE(scan.dropped.empty());
  ASSERT_EQ(scan.points.size(), 13u);

  const auto mp2 = archive_list(log, "MP2");  // the double hybrid's total
  const auto hf = archive_list(log, "HF");    // its SCF energy
  const auto dihedral = optimised_dihedrals(log);
  ASSERT_EQ(mp2.size(), 13u);
  ASSERT_EQ(hf.size(), 13u);
  ASSERT_EQ(dihedral.size(), 13u);
  for (std::size_t i = 0; i < 13; ++i) {
    const auto& p = scan.points[i];
    EXPECT_EQ(p.index, static_cast<int>(i) + 1);
    EXPECT_NEAR(p.energy, mp2[i], 1e-7) << "point " << p.index;
    EXPECT_NEAR(p.scf_energy, hf[i], 1e-7) << "point " << p.index;
    // Unwrapped: 120.59, 150.59, ..., 480.59; Gaussian prints them in (-180, 180].
    EXPECT_NEAR(p.angle, 120.5931 + 30.0 * static_cast<double>(i), 0.002) << "point " << p.index;
    EXPECT_NEAR(std::remainder(p.angle - dihedral[i], 360.0), 0.0, 0.0005) << "point " << p.index;
  }
}

TEST(ReadGaussianScan, StoppedPointIsDroppedAndListedAndTheAngleUnwrapsAcrossTheGap) {
  const auto scan = read_gaussian_scan((x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log").string());
  EXPECT_EQ(scan.steps, 2);
  ASSERT_EQ(scan.points.size(), 2u);
  EXPECT_EQ(scan.points[0].index, 1);
  EXPECT_EQ(scan.points[1].index, 3);
  EXPECT_NEAR(scan.points[0].angle, 120.5931, 0.001);
  EXPECT_NEAR(scan.points[1].angle, 180.5933, 0.001);  // measured -179.4067
  EXPECT_DOUBLE_EQ(scan.points[1].energy, -155.87879254865);
  EXPECT_DOUBLE_EQ(scan.points[1].scf_energy, -155.669256103);
  ASSERT_EQ(scan.dropped.size(), 1u);
  EXPECT_EQ(scan.dropped[0].index, 2);
  EXPECT_EQ(scan.dropped[0].reason, "Number of steps exceeded");
  EXPECT_GT(scan.dropped[0].line, 0);
}

TEST(ReadGaussianScan, RigidScanTakesEachGeometryWithItsSCFEnergy) {
  const auto scan = read_gaussian_scan((x2qtest::fixture_dir() / "scan" / "rigid.log").string());
  EXPECT_FALSE(scan.relaxed);
  EXPECT_EQ(scan.energy_kind, "SCF");
  ASSERT_EQ(scan.points.size(), 3u);
  const double angle[] = {120.5931, 150.5933, 180.5933};
  const double energy[] = {-155.671947035, -155.670700815, -155.669256103};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(scan.points[i].index, i + 1);
    EXPECT_NEAR(scan.points[i].angle, angle[i], 0.001);
    EXPECT_DOUBLE_EQ(scan.points[i].energy, energy[i]);
  }
  EXPECT_TRUE(scan.dropped.empty());
  // Optimiser lines after points taken as rigid ones contradict them (a fuzzer's find).
  x2qtest::TempCwd cwd;
  std::string text = x2qtest::read_file(x2qtest::fixture_dir() / "scan" / "rigid.log");
  text.replace(text.find(" Normal termination"), 0, " Optimization stopped.\n");
  x2qtest::write_file("mixed.log", text);
  EXPECT_THROW(read_gaussian_scan("mixed.log"), x2q::InputError);
}

TEST(ReadGaussianScan, OutputEndingEarlyListsThePointsItNeverReached) {
  x2qtest::TempCwd cwd;
  std::string text = x2qtest::read_file(x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log");
  text.replace(text.find("S   2 30.000"), 12, "S   4 30.000");
  x2qtest::write_file("short.log", text);
  const auto scan = read_gaussian_scan("short.log");
  ASSERT_EQ(scan.dropped.size(), 3u);
  EXPECT_EQ(scan.dropped[1].index, 4);
  EXPECT_EQ(scan.dropped[2].index, 5);
  EXPECT_EQ(scan.dropped[2].reason, "not in the output");
  EXPECT_EQ(scan.dropped[2].line, 0);
}

TEST(ReadGaussianScan, CompletionOnNegligibleForcesCompletesThePoint) {
  x2qtest::TempCwd cwd;
  std::string text = x2qtest::read_file(x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log");
  const auto last = text.rfind(" Optimization completed.");
  text.replace(last, 24, " Optimization completed on the basis of negligible forces.");
  x2qtest::write_file("negligible.log", text);
  const auto scan = read_gaussian_scan("negligible.log");
  ASSERT_EQ(scan.points.size(), 2u);
  EXPECT_EQ(scan.points[1].index, 3);
}

// `opt=modredundant freq`: the frequency job after Link1 prints "scan point 1"
// and completes it again; the scan ends where that job begins.
TEST(ReadGaussianScan, ScanFollowedByAFrequencyJobEndsWhereThatJobBegins) {
  REALWORLD_OR_SKIP();
  const std::string log = (x2qtest::realworld_dir() / "ethyl_scan_72.log").string();
  const auto scan = read_gaussian_scan(log);
  EXPECT_EQ(scan.atoms, (std::array<int, 4>{3, 1, 2, 5}));
  EXPECT_EQ(scan.steps, 72);
  EXPECT_DOUBLE_EQ(scan.step, 5.0);
  EXPECT_TRUE(scan.dropped.empty());
  const auto hf = archive_list(log, "HF");  // the scan job's archive entry: one energy per point
  ASSERT_EQ(hf.size(), 73u);
  ASSERT_EQ(scan.points.size(), 73u);
  for (std::size_t i = 0; i < hf.size(); ++i) EXPECT_NEAR(scan.points[i].energy, hf[i], 1e-7) << "point " << i + 1;
}

// The same on a cut scan, whichever way the next job begins: Link1, or a
// second run's banner in a log of two runs joined.
TEST(ReadGaussianScan, AnyNextJobEndsTheScan) {
  x2qtest::TempCwd cwd;
  const std::string text = x2qtest::read_file(x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log");
  const std::size_t points =
      read_gaussian_scan((x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log").string()).points.size();
  const std::string body = text.substr(text.find('\n') + 1);  // without the run's banner
  for (const std::string& next : {" Link1:  Proceeding to internal job step number  2.\n" + body, text}) {
    SCOPED_TRACE(next.substr(0, next.find('\n')));
    x2qtest::write_file("two.log", text + next);
    EXPECT_EQ(read_gaussian_scan("two.log").points.size(), points);
  }
}

TEST(ReadGaussianScan, DihedralSignAndRange) {
  using A = std::array<double, 3>;
  // d turned by +90 degrees from a, right-handed about b->c: +90.
  EXPECT_NEAR(x2q::dihedral_degrees(A{1, 0, 0}, A{0, 0, 0}, A{0, 0, 1}, A{0, 1, 1}), 90.0, 1e-12);
  EXPECT_NEAR(x2q::dihedral_degrees(A{1, 0, 0}, A{0, 0, 0}, A{0, 0, 1}, A{0, -1, 1}), -90.0, 1e-12);
  EXPECT_NEAR(x2q::dihedral_degrees(A{1, 0, 0}, A{0, 0, 0}, A{0, 0, 1}, A{-1, 0, 1}), 180.0, 1e-12);
  EXPECT_NEAR(x2q::dihedral_degrees(A{1, 0, 0}, A{0, 0, 0}, A{0, 0, 1}, A{2, 0, 3}), 0.0, 1e-12);
}

struct Damage {
  const char* name;
  const char* from;  // text of the fixture replaced ...
  const char* to;    // ... by this
  const char* says;  // words the error must contain
};

TEST(ReadGaussianScan, DamagedScansAreInputErrorsNamingFileAndLine) {
  const Damage table[] = {
      {"no scanned coordinate", " D       5       1       2       3 S   2 30.000",
       " D       5       1       2       3 F", "no scanned dihedral"},
      {"two scanned coordinates", " D       5       1       2       3 S   2 30.000",
       " D       5       1       2       3 S   2 30.000\n D       6       1       2       3 S   2 30.000",
       "more than one scanned coordinate"},
      {"a bond scan", " D       5       1       2       3 S   2 30.000", " B       1       2 S   2 0.100",
       "not a dihedral"},
      {"an atom beyond the geometry", " D       5       1       2       3 S", " D       5       1       2      11 S",
       "names atom 11"},
      {"step count out of range", "S   2 30.000", "S   0 30.000", "step count out of range"},
      {"unreadable step", "S   2 30.000", "S   2 thirty", "cannot read the step count"},
      {"unreadable energy", "E(RB2PLYPD3) =  -155.671947035", "E(RB2PLYPD3) =  ******", "cannot read the SCF energy"},
      {"unreadable coordinates", "-1.570045   -0.313834", "-1.570045   -0.3138x4", "cannot read a geometry line"},
  };
  x2qtest::TempCwd cwd;
  const std::string good = x2qtest::read_file(x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log");
  for (const auto& d : table) {
    std::string text = good;
    const auto at = text.find(d.from);
    ASSERT_NE(at, std::string::npos) << d.name;
    text.replace(at, std::string(d.from).size(), d.to);
    x2qtest::write_file("bad.log", text);
    SCOPED_TRACE(d.name);
    if (const auto e = x2qtest::caught<x2q::InputError>([] { read_gaussian_scan("bad.log"); })) {
      EXPECT_EQ(e->file(), "bad.log");
      EXPECT_NE(e->reason().find(d.says), std::string::npos) << e->what();
    }
  }
}

TEST(ReadGaussianScan, NoCompletedPointAndTruncatedGeometryAreInputErrors) {
  x2qtest::TempCwd cwd;
  const std::string good = x2qtest::read_file(x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log");
  // Everything up to the first point's end: the scan completes nothing.
  x2qtest::write_file("none.log", good.substr(0, good.find(" Step number")));
  EXPECT_THROW(read_gaussian_scan("none.log"), x2q::InputError);
  // Cut inside the first geometry table.
  x2qtest::write_file("cut.log", good.substr(0, good.find("      4          6")));
  if (const auto e = x2qtest::caught<x2q::InputError>([] { read_gaussian_scan("cut.log"); })) {
    EXPECT_NE(e->reason().find("ends inside a geometry"), std::string::npos) << e->what();
    EXPECT_GT(e->line(), 0);
  }
}

// A scan that cannot be opened or read is a failure to read a file (IoFailure),
// not a damaged scan (InputError): a missing file, a folder, and a line past
// the line limit in the job after the scan, which is read through all the same.
TEST(ReadGaussianScan, UnreadableFilesAreIoFailures) {
  x2qtest::TempCwd cwd;
  std::filesystem::create_directory("folder.log");
  const std::string good = x2qtest::read_file(x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log");
  x2qtest::write_file("long.log", good + " Link1:  Proceeding to internal job step number  2.\n" +
                                      std::string(x2q::TextFile::kMaxLine + 1, 'x') + "\n");
  for (const char* file : {"missing.log", "folder.log", "long.log"}) {
    SCOPED_TRACE(file);
    if (const auto e = x2qtest::caught<x2q::IoFailure>([&] { read_gaussian_scan(file); })) {
      EXPECT_EQ(e->file(), file);
    }
  }
  EXPECT_FALSE(read_gaussian_scan((x2qtest::fixture_dir() / "scan" / "relaxed-stopped.log").string()).points.empty());
}

}  // namespace
