// The moments agree with those Gaussian prints for the geometry of its own
// thermochemistry, on every real log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "pelvoranrun.hpp"
#include "support/test_dirs.hpp"

namespace {

struct LogData {
  std::vector<pelvorantest::Centre> atoms;       // last orientation table before the moments
  std::optional<std::array<double, 3>> moments;  // amu * bohr^2, absent for an atom
};

// Orientation tables ("Standard", "Input" or "Z-Matrix orientation:"): five
// header lines, rows of centre, atomic number, [type,] x, y, z, a dashed line.
LogData read_log(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  LogData d;
  std::vector<pelvorantest::Centre> table;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.find("orientation:") != std::string::npos) {
      table.clear();
      for (std::size_t j = i + 5; j < lines.size() && lines[j].find("-----") == std::string::npos; ++j) {
        std::istringstream row(lines[j]);
        std::vector<double> v;
        for (double x; row >> x;) v.push_back(x);
        if (v.size() < 5) break;
        const int z = static_cast<int>(v[1]);
        if (z >= 1) table.push_back({z, v[v.size() - 3], v[v.size() - 2], v[v.size() - 1]});
      }
    } else if (l.find("Principal axes and moments of inertia in atomic units") != std::string::npos && !d.moments) {
      // Eigenvalues in three fields of ten columns from column 22.
      const std::string& e = lines.at(i + 2);
      std::array<double, 3> m{};
      for (int k = 0; k < 3; ++k) m[k] = std::stod(e.substr(21 + 10 * k, 10));
      d.moments = m;
      d.atoms = table;
    }
  }
  if (!d.moments) d.atoms = table;
  return d;
}

TEST(PelvoranGaussian, MomentsAgreeWithEveryRealLog) {
  GAUSSIAN_OR_SKIP();
  const double bohr2 = 0.529177210903 * 0.529177210903;
  int logs = 0;
  for (const auto& path : x2qtest::frequency_logs()) {
    SCOPED_TRACE(path.filename().string());
    const LogData d = read_log(path);
    ASSERT_FALSE(d.atoms.empty());
    x2qtest::TempCwd cwd;
    const auto run = pelvorantest::run_pelvoran(pelvorantest::dat_text(path.stem().string(), d.atoms));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = pelvorantest::parse_report(run.out_file);
    EXPECT_EQ(report.table_rows, static_cast<int>(d.atoms.size()));
    if (!d.moments) {  // a lone atom: Gaussian prints no moments
      EXPECT_EQ(d.atoms.size(), 1u);
      for (double m : report.moments) EXPECT_EQ(m, 0.0);
    } else {
      for (int k = 0; k < 3; ++k) {
        const double g = (*d.moments)[k] * bohr2;
        // Gaussian's own rounding to five decimals (of bohr^2) bounds a zero moment.
        const double tol = std::max(1e-5 * g, 5e-6 * bohr2);
        EXPECT_NEAR(report.moments[k], g, tol) << "moment " << k;
      }
    }
    ++logs;
  }
  EXPECT_GE(logs, 10);
}

}  // namespace
