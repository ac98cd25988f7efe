#include "analysis/rotors/reduced_moment.hpp"

#include <Eigen/Dense>
#include <stdexcept>

#include "chem/isotope_mass.hpp"

namespace x2q {
namespace {

using Vec = Eigen::Vector3d;

Vec pos(const Atom& a) { return {a.x, a.y, a.z}; }

// Moment of the atoms in `in` (or not in it) about the line through p along u.
double moment_about(const std::vector<Atom>& atoms, const std::vector<double>& masses, const std::vector<char>& in,
                    bool side, const Vec& p, const Vec& u) {
  double m = 0;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (static_cast<bool>(in[i]) != side) continue;
    const Vec r = pos(atoms[i]) - p;
    m += masses[i] * (r - r.dot(u) * u).squaredNorm();
  }
  return m;
}

Vec centre_of_mass(const std::vector<Atom>& atoms, const std::vector<double>& masses, const std::vector<char>& in,
                   bool side) {
  Vec c = Vec::Zero();
  double m = 0;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (static_cast<bool>(in[i]) != side) continue;
    c += masses[i] * pos(atoms[i]);
    m += masses[i];
  }
  return c / m;
}

}  // namespace

ReducedMoment reduced_moment(const std::vector<Atom>& atoms, const Rotor& rotor) {
  std::vector<double> masses;
  masses.reserve(atoms.size());
  for (const Atom& a : atoms) masses.push_back(isotope_mass(a.atnum));
  return reduced_moment(atoms, masses, rotor);
}

ReducedMoment reduced_moment(const std::vector<Atom>& atoms, const std::vector<double>& masses, const Rotor& rotor) {
  const int n = static_cast<int>(atoms.size());
  if (masses.size() != atoms.size()) throw std::invalid_argument("reduced_moment: one mass per atom needed");
  const auto valid = [n](int k) { return k >= 1 && k <= n; };
  if (!valid(rotor.pivots[0]) || !valid(rotor.pivots[1]) || rotor.pivots[0] == rotor.pivots[1])
    throw std::invalid_argument("reduced_moment: pivots outside the geometry");
  std::vector<char> in_top(atoms.size(), 0);
  for (int k : rotor.top) {
    if (!valid(k)) throw std::invalid_argument("reduced_moment: top atom outside the geometry");
    in_top[static_cast<std::size_t>(k - 1)] = 1;
  }
  std::size_t top_count = 0;
  for (char c : in_top) top_count += c ? 1 : 0;
  if (top_count == 0 || top_count == atoms.size()) throw std::invalid_argument("reduced_moment: no frame or no top");

  ReducedMoment r;
  const Vec a = pos(atoms[static_cast<std::size_t>(rotor.pivots[0] - 1)]);
  const Vec b = pos(atoms[static_cast<std::size_t>(rotor.pivots[1] - 1)]);
  r.top_about_bond = moment_about(atoms, masses, in_top, true, a, (b - a).normalized());

  const Vec ct = centre_of_mass(atoms, masses, in_top, true);
  const Vec cf = centre_of_mass(atoms, masses, in_top, false);
  // Two centres at one point leave no axis; the bond then stands in for it.
  const Vec axis = (cf - ct).norm() > 1e-8 ? Vec((cf - ct).normalized()) : Vec((b - a).normalized());
  r.top = moment_about(atoms, masses, in_top, true, ct, axis);
  r.frame = moment_about(atoms, masses, in_top, false, ct, axis);
  r.reduced = r.top + r.frame > 0 ? r.top * r.frame / (r.top + r.frame) : 0.0;
  return r;
}

}  // namespace x2q
