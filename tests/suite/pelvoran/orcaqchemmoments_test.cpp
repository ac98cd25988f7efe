// pelvoran's moments of the geometries the ORCA and Q-Chem readers take,
// against what those programs print about the same geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "common/physics.hpp"
#include "pelvoran/principal_moments.hpp"
#include "pelvoranrun.hpp"
#include "readers/read_orca.hpp"
#include "readers/read_qchem.hpp"
#include "support/test_dirs.hpp"

namespace {

namespace k = suite::constants;

std::vector<pelvorantest::Centre> centres(const x2q::Species& sp) {
  std::vector<pelvorantest::Centre> c;
  for (const auto& a : sp.atoms) c.push_back({a.atnum, a.x, a.y, a.z});
  return c;
}

// The numbers after `key` on the first line after `after` that holds it.
std::vector<double> printed(const std::filesystem::path& p, const std::string& key, const std::string& after) {
  std::ifstream in(p);
  bool past = after.empty();
  for (std::string l; std::getline(in, l);) {
    if (!past) {
      past = l.find(after) != std::string::npos;
      continue;
    }
    if (auto at = l.find(key); at != std::string::npos) {
      std::istringstream w(l.substr(at + key.size()));
      std::vector<double> v;
      for (double x; w >> x;) v.push_back(x);
      return v;
    }
  }
  ADD_FAILURE() << key << " not printed in " << p;
  return {};
}

pelvorantest::Report run(const x2q::Species& sp) {
  x2qtest::TempCwd cwd;
  const auto r = pelvorantest::run_pelvoran(pelvorantest::dat_text("qm", centres(sp)));
  EXPECT_EQ(r.status, 0) << r.err;
  return pelvorantest::parse_report(r.out_file);
}

// ORCA prints rotational constants (cm-1, six decimals) from average atomic
// weights (C 12.0110, H 1.0080 in its ASYMMETRIC UNIT table); pelvoran uses the
// most abundant isotopes. Each moment is a sum of mass times squared distance,
// so the two differ by no more than the largest weight ratio (carbon's,
// 12.011/12: 9.2e-4; divinylbenzene's middle moment shows 8.1e-4). With ORCA's
// weights the same geometry gives ORCA's constants to their print.
TEST(PelvoranOrcaQchem, OrcaRotationalConstants) {
  QM_OR_SKIP();
  const auto path = x2qtest::qm_dir() / "dvb_ir_orca5.out";
  const auto sp = x2q::read_orca(path.string());
  const auto b = printed(path, "Rotational constants in cm-1:", "THERMOCHEMISTRY AT");
  ASSERT_EQ(b.size(), 3u);
  const auto report = run(sp);
  EXPECT_EQ(report.table_rows, 20);

  std::vector<pelvoran::Atom> avg;
  for (const auto& a : sp.atoms) avg.push_back({"", a.atnum, a.atnum == 6 ? 12.0110 : 1.0080, a.x, a.y, a.z});
  const auto with_avg = pelvoran::principal_moments(avg).moments;
  const double ratio = 12.0110 / *suite::isotope_mass(6) - 1.0;
  ASSERT_GT(ratio, 1.0080 / *suite::isotope_mass(1) - 1.0);
  for (int i = 0; i < 3; ++i) {
    const double orca = k::rotational_b / b[i];  // constants descending, moments ascending
    const double rounding = 5e-7 / b[i] * orca;  // half the last printed digit
    EXPECT_NEAR(report.moments[i], orca, ratio * orca + rounding) << "moment " << i;
    EXPECT_GT(std::fabs(report.moments[i] - orca), 1e-4 * orca) << "the weights should show";
    EXPECT_NEAR(with_avg[i], orca, rounding + 1e-6 * orca) << "moment " << i;
  }
}

// Q-Chem prints the moments (amu*bohr^2, five decimals) with its isotope
// masses (C 12.00000, H 1.00783, O 15.99491): pelvoran's agree to the print.
TEST(PelvoranOrcaQchem, QchemMoments) {
  QM_OR_SKIP();
  for (const char* file : {"dvb_ir_qchem54.out", "water_ir_qchem54.out"}) {
    SCOPED_TRACE(file);
    const auto path = x2qtest::qm_dir() / file;
    const auto sp = x2q::read_qchem(path.string());
    const auto q = printed(path, "Eigenvalues --", "STANDARD THERMODYNAMIC QUANTITIES");
    ASSERT_EQ(q.size(), 3u);
    const auto report = run(sp);
    EXPECT_EQ(report.table_rows, static_cast<int>(sp.atoms.size()));
    for (int i = 0; i < 3; ++i) {
      const double qchem = q[i] * k::bohr * k::bohr;
      EXPECT_NEAR(report.moments[i], qchem, 1e-5 * qchem + 5e-6 * k::bohr * k::bohr) << "moment " << i;
    }
  }
}

}  // namespace
