// The readers on real Gaussian outputs, checked against what each log prints.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "readers/extractdatapelvoran.hpp"
#include "readers/fixture_log.hpp"
#include "readers/read_output.hpp"
#include "support/test_dirs.hpp"
#include "textio/fixed_text.hpp"
#include "writers/writepelvoran.hpp"

namespace fs = std::filesystem;

namespace {

struct Stated {
  const char* log;
  int mult;
  const char* stoich;  // less its charge-state suffix
  int nfreq;           // real frequencies
  double first_freq, last_freq;
  int symnum;
  double ezpe;  // the "Sum of electronic and zero-point Energies=" line
};

// As printed in each log (a transition state's imaginary mode not counted).
const Stated kLogs[] = {
    {"c2h4.log", 1, "C2H4", 12, 834.4965, 3220.9589, 1, -78.563169},
    {"ch3.log", 2, "CH3", 6, 523.8716, 3323.2773, 6, -39.779000},
    {"ch4.log", 1, "CH4", 9, 1354.8464, 3167.0898, 12, -40.438407},
    {"dvb.log", 1, "C10H10", 54, 53.1981, 3548.3320, 2, -382.131135},
    {"h.log", 2, "H", 0, 0, 0, 1, -0.502156},
    {"nh2.log", 2, "H2N", 3, 1543.1799, 3473.4366, 2, -55.834739},
    {"nh3.log", 1, "H3N", 6, 1042.0896, 3613.8939, 3, -56.496912},
    {"o2.log", 3, "O2", 1, 1637.9103, 1637.9103, 2, -150.374756},
    {"ts1.log", 2, "CH6N", 17, 41.1174, 3499.7712, 1, -96.253744},
    {"ts_h_c2h4.log", 2, "C2H5", 14, 416.9201, 3234.2090, 1, -79.064202},
};

// ../realworld: a loose saddle point, an imaginary torsion, a scan's trailing
// frequency job, three imaginary modes on one line, an anion (C7H7S(1-)).
const Stated kRealworld[] = {
    {"c3h7_ts4.log", 2, "C3H7", 23, 3.9747, 3206.9880, 1, -118.366882},
    {"ethyl_cbsqb3.log", 2, "C2H5", 14, 466.8124, 3241.9470, 1, -79.124812},
    {"ethyl_scan_72.log", 2, "C2H5", 15, 103.2058, 3259.2292, 1, -79.110841},
    {"planar_chex.log", 1, "C6H12", 45, 480.4020, 3109.7927, 1, -235.667763},
    {"tols_anion.log", 1, "C7H7S", 39, 33.3374, 3186.3223, 1, -669.155509},
};

// Each stated log with its folder; none from a folder that is absent.
std::vector<std::pair<fs::path, Stated>> stated_logs() {
  std::vector<std::pair<fs::path, Stated>> out;
  if (!x2qtest::gaussian_dir().empty())
    for (const Stated& s : kLogs) out.emplace_back(x2qtest::gaussian_dir() / s.log, s);
  if (!x2qtest::realworld_dir().empty())
    for (const Stated& s : kRealworld) out.emplace_back(x2qtest::realworld_dir() / s.log, s);
  return out;
}

TEST(GaussianLogs, SpeciesRecordsAreWhatTheLogsPrint) {
  GAUSSIAN_OR_SKIP();
  x2qtest::TempCwd tmp;
  for (const auto& [path, s] : stated_logs()) {
    SCOPED_TRACE(s.log);
    fs::copy_file(path, s.log);
    const x2q::Species rec = x2q::read_species(s.log);
    EXPECT_FALSE(rec.data_complaint);
    EXPECT_FALSE(rec.geometry_complaint);
    EXPECT_EQ(rec.program, "Gaussian");
    EXPECT_EQ(rec.mult, s.mult);
    EXPECT_EQ(rec.stoich, s.stoich);
    ASSERT_EQ(rec.freqs.size(), static_cast<std::size_t>(s.nfreq));
    if (s.nfreq > 0) {
      EXPECT_DOUBLE_EQ(rec.freqs.front(), s.first_freq);
      EXPECT_DOUBLE_EQ(rec.freqs.back(), s.last_freq);
      for (double f : rec.freqs) EXPECT_GT(f, 0.0);
    }
    EXPECT_EQ(rec.symnum.value_or(1), s.symnum);
    EXPECT_DOUBLE_EQ(rec.ezpe, s.ezpe);
  }
}

// What the reader takes beyond the batch's data, against what the log prints
// elsewhere: the version against the citation, E(elec) + ZPE against the
// log's own sum, the ZPE against the archive entry's.
TEST(GaussianLogs, DetailsAgreeWithTheLogsOwnPrints) {
  GAUSSIAN_OR_SKIP();
  struct Details {
    const char* log;
    const char* level;        // the frequency job's archive entry
    const char* point_group;  // "Full point group" of the frequency geometry
    const char* composite;    // a composite 0 K energy line, if the job printed one
    double e0;
  };
  const Details kDetails[] = {
      {"c2h4.log", "B3LYP/CBSB7", "CS", "CBS-QB3", -78.416641},
      {"ch3.log", "B2PLYPD3-FC/def2TZVP", "D3H", nullptr, 0},
      {"ch4.log", "B2PLYPD3-FC/def2TZVP", "TD", nullptr, 0},
      {"dvb.log", "B3LYP/STO-3G", "C2H", nullptr, 0},
      {"h.log", "B3LYP/CBSB7", "OH", "CBS-QB3", -0.499818},
      {"o2.log", "B3LYP/Gen", "D*H", nullptr, 0},
      {"ts1.log", "B2PLYPD3-FC/def2TZVP", "C1", nullptr, 0},
      {"ts_h_c2h4.log", "B3LYP/6-311G(d,p)", "CS", nullptr, 0},
  };
  for (const Details& d : kDetails) {
    SCOPED_TRACE(d.log);
    const fs::path log = x2qtest::gaussian_dir() / d.log;
    const x2q::Species sp = x2q::read_species(log.string());
    // " Gaussian 09, Revision D.01," in the citation.
    std::string cited;
    std::ifstream in(log);
    for (std::string l; std::getline(in, l);)
      if (l.rfind(" Gaussian ", 0) == 0 && l.find(", Revision ") != std::string::npos) {
        cited = l.substr(10, 2) + " Revision " + l.substr(l.find(", Revision ") + 11, 4);
        break;
      }
    EXPECT_EQ(sp.version, cited);
    EXPECT_EQ(sp.route.substr(0, 1), "#") << sp.route;
    EXPECT_EQ(sp.level, d.level);
    EXPECT_EQ(sp.point_group, d.point_group);
    EXPECT_EQ(sp.charge, 0);
    ASSERT_TRUE(sp.eelec && sp.zpe);
    EXPECT_NEAR(*sp.eelec + *sp.zpe, sp.ezpe, 1e-6);
    const std::string archive_zpe = "ZeroPoint=";
    std::string archive;
    for (std::ifstream a(log); std::getline(a, archive);)
      if (archive.find(archive_zpe) != std::string::npos) break;
    // Unless the archive's line wrap cuts the number.
    const std::size_t at = archive.find(archive_zpe);
    if (at != std::string::npos && archive.find('\\', at) != std::string::npos) {
      EXPECT_NEAR(*sp.zpe, std::stod(archive.substr(at + archive_zpe.size())), 6e-7);
    }
    if (d.composite) {
      ASSERT_EQ(sp.composite.size(), 1u);
      EXPECT_EQ(sp.composite[0].method, d.composite);
      EXPECT_DOUBLE_EQ(sp.composite[0].e0, d.e0);
    } else {
      EXPECT_TRUE(sp.composite.empty());
    }
  }
}

// Every vibration with its displacements: 3N - 6 modes (3N - 5 for a linear
// species), in the order of the frequencies, each normalised to one as
// Gaussian prints them (to the rounding of its two decimals).
TEST(GaussianLogs, NormalModesAreTheVibrationsWithUnitDisplacements) {
  GAUSSIAN_OR_SKIP();
  for (const auto& [path, s] : stated_logs()) {
    SCOPED_TRACE(s.log);
    const x2q::Species sp = x2q::read_species(path.string());
    const std::size_t n = sp.atoms.size();
    // The only linear species among these logs are diatomic.
    const std::size_t expected = n == 1 ? 0 : n == 2 ? 3 * n - 5 : 3 * n - 6;
    ASSERT_EQ(sp.modes.size(), expected);
    ASSERT_EQ(sp.modes.size(), sp.freqs.size() + sp.imag.size());
    std::size_t real = 0, imaginary = 0;
    for (const x2q::NormalMode& m : sp.modes) {
      if (m.freq > 0) {
        EXPECT_DOUBLE_EQ(m.freq, sp.freqs.at(real++));
      } else {
        EXPECT_DOUBLE_EQ(-m.freq, sp.imag.at(imaginary++));
      }
      ASSERT_EQ(m.disp.size(), 3 * n);
      double norm = 0, sum_abs = 0;
      for (double d : m.disp) {
        norm += d * d;
        sum_abs += std::abs(d);
      }
      EXPECT_NEAR(norm, 1.0, 0.01 * sum_abs + 2.5e-5 * static_cast<double>(m.disp.size()));
    }
  }
}

// Element counts of a formula such as C10H10 or H3N.
std::map<std::string, int> formula(const std::string& f) {
  std::map<std::string, int> n;
  for (std::size_t i = 0; i < f.size();) {
    std::string el(1, f[i++]);
    while (i < f.size() && std::islower(static_cast<unsigned char>(f[i]))) el += f[i++];
    int count = 0;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) count = count * 10 + (f[i++] - '0');
    n[el] += count ? count : 1;
  }
  return n;
}

// Gaussian's principal moments in amu*bohr^2 (ten-column fields from column
// 22 of the line after the heading's column numbers); none for an atom.
std::vector<double> gaussian_moments(const fs::path& log) {
  std::ifstream in(log);
  for (std::string l; std::getline(in, l);) {
    if (l.find("Principal axes and moments of inertia in atomic units") == std::string::npos) continue;
    std::getline(in, l);
    std::getline(in, l);
    return {std::stod(l.substr(21, 10)), std::stod(l.substr(31, 10)), std::stod(l.substr(41, 10))};
  }
  return {};
}

// The geometry the readers pick is the one Gaussian's thermochemistry used:
// the moments-of-inertia program, run on pelvoran.dat, gives the moments the
// log prints, and its report reads back through the report reader.
TEST(GaussianLogs, ChosenGeometryGivesTheLogsMomentsOfInertia) {
  GAUSSIAN_OR_SKIP();
  const fs::path pelvoran = x2qtest::bin_dir() / "pelvoran";
  if (!fs::exists(pelvoran)) GTEST_SKIP() << "the pelvoran stand-in is not built";
  const double bohr2 = 0.529177210903 * 0.529177210903;
  for (const auto& [path, s] : stated_logs()) {
    SCOPED_TRACE(s.log);
    x2qtest::TempCwd tmp;
    fs::copy_file(path, s.log);
    x2q::writepelvoran(x2q::read_species(s.log));

    std::map<std::string, int> elements;
    std::ifstream dat("pelvoran.dat");
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(dat, line);
    const int natom = std::stoi(line);
    for (int i = 0; i < natom && std::getline(dat, line); ++i) {
      const std::string symbol = line.substr(1, 2);
      ++elements[symbol[0] == ' ' ? symbol.substr(1) : symbol];
    }
    EXPECT_EQ(elements, formula(s.stoich));

    const x2qtest::RunResult run = x2qtest::run_program({pelvoran.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    fs::copy_file("pelvoran.out", x2q::base_name(s.log) + ".coords.out");
    const x2q::PrincipalMoments m = x2q::extractdatapelvoran(x2q::fixed(s.log, 72));
    const std::vector<double> g = gaussian_moments(s.log);
    if (g.empty()) {
      EXPECT_EQ(natom, 1);
      EXPECT_EQ(m.first, 0.0);
      EXPECT_EQ(m.second, 0.0);
      EXPECT_EQ(m.third, 0.0);
      continue;
    }
    const double got[3] = {m.first, m.second, m.third};
    for (int k = 0; k < 3; ++k) {
      // Gaussian's five decimals of bohr^2 bound a zero moment.
      const double expected = g[static_cast<std::size_t>(k)] * bohr2;
      EXPECT_NEAR(got[k], expected, std::max(1e-5 * expected, 5e-6 * bohr2)) << "moment " << k + 1;
    }
  }
}

}  // namespace
