#pragma once
// Test helpers for holding a quantum-chemistry reader's record to the
// companion programs: principal moments with a chosen mass per atom, and a
// run of the built vimbre on a vimbre.dat laid out as the converter writes it
// (the layout of tests/suite/vimbre/vimbredat.hpp: species line, stoichiometry,
// three comments, symmetry number, ground level, then one line per vibration
// and per rotor, a moment below 11 amu*A^2 quantised).
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chem/record.hpp"
#include "support/test_dirs.hpp"
#ifdef X2Q_HAVE_VIMBRE_CORE
#include "vimbre/readthermtable.hpp"
#endif

namespace qmtest {

// Principal moments (amu*A^2, ascending) of the record's geometry, `mass(z)` per atom.
inline std::array<double, 3> principal_moments(const x2q::Species& sp, const std::function<double(int)>& mass) {
  Eigen::Vector3d com = Eigen::Vector3d::Zero();
  double total = 0;
  for (const auto& a : sp.atoms) {
    com += mass(a.atnum) * Eigen::Vector3d(a.x, a.y, a.z);
    total += mass(a.atnum);
  }
  com /= total;
  Eigen::Matrix3d t = Eigen::Matrix3d::Zero();
  for (const auto& a : sp.atoms) {
    const Eigen::Vector3d r = Eigen::Vector3d(a.x, a.y, a.z) - com;
    t += mass(a.atnum) * (r.squaredNorm() * Eigen::Matrix3d::Identity() - r * r.transpose());
  }
  const Eigen::Vector3d ev = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(t).eigenvalues();
  return {ev[0], ev[1], ev[2]};
}

// The two rotors the converter makes of three moments: the two closest in
// relative terms form the 2-D rotor (their geometric mean), the third is the K-rotor.
inline void rotors(const std::array<double, 3>& i, double& k_rotor, double& rotor_2d) {
  auto d = [](double a, double b) { return std::fabs(a - b) / (a + b); };
  const double d12 = d(i[0], i[1]), d13 = d(i[0], i[2]), d23 = d(i[1], i[2]);
  if (d12 < d13 && d12 < d23) {
    k_rotor = i[2], rotor_2d = std::sqrt(i[0] * i[1]);
  } else if (d13 < d12 && d13 < d23) {
    k_rotor = i[1], rotor_2d = std::sqrt(i[0] * i[2]);
  } else {
    k_rotor = i[0], rotor_2d = std::sqrt(i[1] * i[2]);
  }
  // The file carries four decimals.
  k_rotor = std::round(k_rotor * 1e4) / 1e4;
  rotor_2d = std::round(rotor_2d * 1e4) / 1e4;
}

struct ThermoInput {
  std::string stoich;
  int symnum = 1;
  int mult = 1;
  std::vector<double> freqs;
  double k_rotor = 0, rotor_2d = 0;
  double temperature = 298.15;  // K; pressure 1 atm
};

inline std::string vimbre_dat(const ThermoInput& in) {
  char b[160];
  std::vector<std::string> l;
  l.push_back(" KCAL  ATM ");
  std::snprintf(b, sizeof b, " %11d", 1);
  l.push_back(b);
  std::snprintf(b, sizeof b, " %-72.2f", in.temperature);
  l.push_back(b);
  std::snprintf(b, sizeof b, " %11d", 1);
  l.push_back(b);
  std::snprintf(b, sizeof b, "none  %11s %13.6f", "qm", 0.0);
  l.push_back(b);
  std::snprintf(b, sizeof b, " %-50s", in.stoich.c_str());
  l.push_back(b);
  for (int i = 0; i < 3; ++i) l.push_back("  Comment line...");
  std::snprintf(b, sizeof b, "%3d   1   1 ", in.symnum);
  l.push_back(b);
  std::snprintf(b, sizeof b, " 0.0  %11d", in.mult);
  l.push_back(b);
  const int count = static_cast<int>(in.freqs.size()) + (in.k_rotor != 0) + (in.rotor_2d != 0);
  std::snprintf(b, sizeof b, "%4d 'HAR'     AMUA", count);
  l.push_back(b);
  int index = 1;
  for (double f : in.freqs) {
    std::snprintf(b, sizeof b, "%3d   vib   %12.4f  0.0    1", index++, f);
    l.push_back(b);
  }
  auto rotor = [&](double moment, int dim, const char* what) {
    std::snprintf(b, sizeof b, "%3d   %s%10.4f      1.0    %d      ! %s", index++, moment < 11.0 ? "qrot" : "rot ",
                  moment, dim, what);
    l.push_back(b);
  };
  if (in.k_rotor != 0) rotor(in.k_rotor, 1, "K-rotor");
  if (in.rotor_2d != 0) {
    rotor(in.rotor_2d, 2, "2D adiabatic rotor");
    l.push_back("");
  }
  return x2qtest::crlf(l);
}

#ifdef X2Q_HAVE_VIMBRE_CORE
// Runs the built vimbre in the working directory; the one row of its table
// (Cp and S in cal/mol/K, H(T)-H(0) in kcal/mol).
inline vimbre::ThermRow run_vimbre(const ThermoInput& in) {
  x2qtest::write_file("vimbre.dat", vimbre_dat(in));
  const auto r = x2qtest::run_program({(x2qtest::bin_dir() / "vimbre").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = std::filesystem::exists("vimbre.out") ? x2qtest::read_file("vimbre.out") : std::string();
  const auto tables = vimbre::readthermtable(text);
  if (tables.size() != 1 || tables[0].rows.size() != 1) {
    ADD_FAILURE() << "vimbre wrote no one-row table:\n" << text;
    return {};
  }
  return tables[0].rows[0];
}
#endif

}  // namespace qmtest
