#pragma once
// Geometries for the analysis tests: the last orientation table of a Gaussian
// log (read here, apart from the program's readers), and molecules built from
// internal coordinates so that each bond length and angle is known by construction.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/rotors/find_rotors.hpp"
#include "chem/record.hpp"

namespace x2qtest {

// The last "Standard orientation:" or "Input orientation:" table of the log:
// the frame the normal modes of the frequency step are printed in.
inline std::vector<x2q::Atom> last_orientation(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::vector<x2q::Atom> atoms;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("Standard orientation:") == std::string::npos && line.find("Input orientation:") == std::string::npos)
      continue;
    for (int skip = 0; skip < 4; ++skip) std::getline(in, line);  // rule, two heading lines, rule
    std::vector<x2q::Atom> table;
    while (std::getline(in, line) && line.find("----") == std::string::npos) {
      std::istringstream row(line);
      int center = 0, type = 0;
      x2q::Atom a;
      row >> center >> a.atnum >> type >> a.x >> a.y >> a.z;
      if (!row) break;
      table.push_back(a);
    }
    atoms = table;
  }
  return atoms;
}

// A molecule built atom by atom from a Z-matrix: each atom after the first
// three placed by a distance to atom `a`, an angle with `b` and a dihedral with
// `c` (0-based references to atoms already placed; degrees).
class ZMatrix {
 public:
  ZMatrix& first(int z) { return put(z, Eigen::Vector3d::Zero()); }
  ZMatrix& second(int z, int a, double r) { return put(z, at(a) + Eigen::Vector3d(0, 0, r)); }
  ZMatrix& third(int z, int a, double r, int b, double theta) {
    // In a plane through the a-b line, towards +x where that is defined.
    const Eigen::Vector3d u = (at(b) - at(a)).normalized();
    const Eigen::Vector3d p = std::fabs(u.x()) < 0.9
                                  ? Eigen::Vector3d(Eigen::Vector3d::UnitX() - u * u.x()).normalized()
                                  : u.unitOrthogonal();
    const double t = theta * kDeg;
    return put(z, at(a) + r * (std::cos(t) * u + std::sin(t) * p));
  }
  ZMatrix& add(int z, int a, double r, int b, double theta, int c, double phi) {
    // The usual construction in the frame of the chain c -> b -> a.
    const Eigen::Vector3d ba = (at(a) - at(b)).normalized();
    const Eigen::Vector3d n = (at(b) - at(c)).cross(ba).normalized();
    const Eigen::Vector3d m = n.cross(ba);
    const double t = theta * kDeg, f = phi * kDeg;
    return put(z, at(a) + r * (-std::cos(t) * ba + std::sin(t) * std::cos(f) * m + std::sin(t) * std::sin(f) * n));
  }
  // An atom at given coordinates (for linear pieces, where a dihedral is undefined).
  ZMatrix& xyz(int z, double x, double y, double zc) { return put(z, Eigen::Vector3d(x, y, zc)); }
  const std::vector<x2q::Atom>& atoms() const { return atoms_; }
  Eigen::Vector3d at(int i) const {
    const auto& a = atoms_.at(static_cast<std::size_t>(i));
    return {a.x, a.y, a.z};
  }

 private:
  static constexpr double kDeg = 3.14159265358979323846 / 180.0;
  ZMatrix& put(int z, const Eigen::Vector3d& p) {
    atoms_.push_back({z, p.x(), p.y(), p.z()});
    return *this;
  }
  std::vector<x2q::Atom> atoms_;
};

// Staggered ethane, C-H 1.09, H-C-C 110.9 degrees.
inline ZMatrix ethane() {
  ZMatrix m;
  m.first(6).second(6, 0, 1.53).third(1, 0, 1.09, 1, 110.9);
  m.add(1, 0, 1.09, 1, 110.9, 2, 120).add(1, 0, 1.09, 1, 110.9, 2, -120);
  for (double phi : {180.0, 60.0, -60.0}) m.add(1, 1, 1.09, 0, 110.9, 2, phi);
  return m;
}

// Its C-C rotor, the first carbon's methyl as the top.
inline x2q::Rotor ethane_rotor() {
  x2q::Rotor r;
  r.pivots = {1, 2};
  r.top = {1, 3, 4, 5};
  return r;
}

}  // namespace x2qtest
