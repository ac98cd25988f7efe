// Symmetry from the geometry of every real frequency log, against what
// Gaussian printed and against the molecule's known point group.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "analysis/symmetry/symmetry.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;

namespace {

struct Printed {
  std::vector<x2q::Atom> atoms;  // the geometry a batch writes to pelvoran.dat
  std::optional<int> sigma;      // "Rotational symmetry number"
  std::string point_group;       // last "Full point group" before the thermochemistry
};

// The geometry a batch takes: the first orientation table of the file, or the
// first one after the last completed optimisation before the zero-point
// correction.
Printed read_log(const fs::path& p) {
  std::ifstream in(p);
  Printed out;
  std::string line;
  bool want_table = true, thermo = false;
  auto read_table = [&] {
    std::vector<x2q::Atom> atoms;
    for (int i = 0; i < 4; ++i) std::getline(in, line);
    while (std::getline(in, line) && line.find("-----") == std::string::npos) {
      std::istringstream s(line);
      int centre = 0, type = 0;
      x2q::Atom a;
      s >> centre >> a.atnum >> type >> a.x >> a.y >> a.z;
      if (a.atnum >= 1) atoms.push_back(a);
    }
    return atoms;
  };
  while (std::getline(in, line)) {
    if (!thermo && want_table &&
        (line.find("Standard orientation:") != std::string::npos ||
         line.find("Input orientation:") != std::string::npos ||
         line.find("Z-Matrix orientation:") != std::string::npos)) {
      out.atoms = read_table();
      want_table = false;
    } else if (!thermo && line.find(" Optimization completed") == 0) {  // "." or "on the basis of negligible forces."
      want_table = true;
    } else if (!thermo && line.find("Full point group") != std::string::npos) {
      std::istringstream s(line.substr(line.find("group") + 5));
      s >> out.point_group;
    } else if (line.find(" Zero-point correction=") == 0) {
      thermo = true;
    } else if (line.find("Rotational symmetry number") != std::string::npos) {
      out.sigma = std::stoi(line.substr(line.find("number") + 6));
    }
  }
  return out;
}

struct Known {
  const char* group;  // the molecule's point group at the log's geometry
  int sigma;
  bool chiral;
  // Why Gaussian's own figures differ, when they do; empty when they agree.
  const char* gaussian_differs;
};

// Point groups from the chemistry of each species, not from our search.
const std::map<std::string, Known> kKnown = {
    // CH2=C=CH-CH3, the C4 chain and one methyl H in a mirror plane; Gaussian's
    // tighter tolerance gives C1, the number is 1 either way.
    {"butadiene12.log", {"Cs", 1, false, ""}},
    {"c2h4.log",
     {"D2h", 4, false,
      "run with nosym: its optimization drifted from C2v to Cs (C-H 1.0852 and 1.0850), "
      "and it prints the Cs number 1"}},
    {"ch3.log", {"D3h", 6, false, ""}},
    {"ch4.log", {"Td", 12, false, ""}},
    {"dvb.log", {"C2h", 2, false, ""}},
    {"h.log", {"Kh", 1, false, ""}},  // an atom: Gaussian prints OH and no symmetry number
    {"nh2.log", {"C2v", 2, false, ""}},
    {"nh3.log", {"C3v", 3, false, ""}},  // Gaussian, at its tighter tolerance, finds only C3: same number
    {"o2.log", {"D*h", 2, false, ""}},
    // H3C..H..NH2 with N, C and the moving H in one plane, the mirror good to
    // 0.0003 angstrom in the printed coordinates: Cs, not the C1 Gaussian
    // names at its far tighter tolerance, so not chiral (same number).
    {"ts1.log", {"Cs", 1, false, ""}},
    {"ts_h_c2h4.log", {"Cs", 1, false, ""}},
    // ../realworld. A C3H7 transition state with no symmetry element.
    {"c3h7_ts4.log", {"C1", 1, true, ""}},
    // Ethyl, CH3-CH2: the CH2 and one methyl C-H in a mirror plane; Gaussian
    // ran both without symmetry and prints C1, with the same number.
    {"ethyl_cbsqb3.log", {"Cs", 1, false, ""}},
    {"ethyl_scan_72.log", {"Cs", 1, false, ""}},
    // Planar cyclohexane, the D6h saddle point: Gaussian's tighter tolerance
    // finds no symmetry in its coordinates and prints C1 and 1.
    {"planar_chex.log",
     {"D6h", 12, false, "its tolerance finds no symmetry in these coordinates: it prints C1 and symmetry number 1"}},
    // Toluenethiolate, CH3-C6H4-S(-): ring, S and one methyl C-H in a mirror
    // plane; Gaussian prints C1, with the same number.
    {"tols_anion.log", {"Cs", 1, false, ""}},
};

TEST(SymmetryRealLogs, EveryFrequencyLogAgreesWithGaussianOrIsAKnownException) {
  GAUSSIAN_OR_SKIP();
  const auto logs = x2qtest::frequency_logs();
  ASSERT_FALSE(logs.empty());
  for (const fs::path& log : logs) {
    const std::string name = log.filename().string();
    SCOPED_TRACE(name);
    const auto known = kKnown.find(name);
    ASSERT_NE(known, kKnown.end()) << "a log without a known answer: add it to the table";
    const Printed printed = read_log(log);
    ASSERT_FALSE(printed.atoms.empty());
    const x2q::SymmetryResult ours = x2q::find_symmetry(printed.atoms);
    double worst = 0.0;
    for (const auto& op : ours.operations) worst = std::max(worst, op.deviation);
    const Known& k = known->second;
    EXPECT_EQ(ours.point_group, k.group);
    EXPECT_EQ(ours.sigma, k.sigma);
    EXPECT_EQ(ours.chiral, k.chiral);
    EXPECT_TRUE(ours.closed);
    if (printed.sigma) {
      if (*k.gaussian_differs) {
        EXPECT_NE(ours.sigma, *printed.sigma) << "the known exception no longer is one";
      } else {
        EXPECT_EQ(ours.sigma, *printed.sigma) << "Gaussian: " << printed.point_group;
      }
    }
    std::cout << "  " << name << ": Gaussian " << printed.point_group << " sigma "
              << (printed.sigma ? std::to_string(*printed.sigma) : "-") << "; geometry " << ours.gaussian_point_group
              << " sigma " << ours.sigma << (ours.chiral ? " chiral" : "") << " (within " << worst << " A)"
              << "; 0.01/0.1: " << x2q::find_symmetry(printed.atoms, 0.01).point_group << "/"
              << x2q::find_symmetry(printed.atoms, 0.1).point_group << "\n";
  }
}

}  // namespace
