#include "analysis/thermochemistry/electronic_levels.hpp"

#include <cmath>
#include <stdexcept>

#include "chem/constants.hpp"

namespace x2q {

namespace {

constexpr const char* kNist =
    "NIST Atomic Spectra Database (A. Kramida, Yu. Ralchenko, J. Reader and NIST ASD Team), ground-term levels";
constexpr const char* kHuberHerzberg =
    "K. P. Huber and G. Herzberg, Constants of Diatomic Molecules (1979), X 2Pi spin-orbit splitting |A|";

std::vector<ElectronicTerm> build_table() {
  return {
      // Atoms, ground terms. p4 (O, S) is inverted: J = 2 lowest. p2 (C, Si) is
      // regular: J = 0 lowest. p5 (halogens): 2P3/2 lowest. g = 2J + 1.
      // NIST ASD, O I 2s2 2p4 3P.
      {"O", 3, "3P", {{"3P2", 5, 0.0}, {"3P1", 3, 158.265}, {"3P0", 1, 226.977}}, kNist},
      // NIST ASD, S I 3s2 3p4 3P.
      {"S", 3, "3P", {{"3P2", 5, 0.0}, {"3P1", 3, 396.055}, {"3P0", 1, 573.640}}, kNist},
      // NIST ASD, C I 2s2 2p2 3P.
      {"C", 3, "3P", {{"3P0", 1, 0.0}, {"3P1", 3, 16.40}, {"3P2", 5, 43.40}}, kNist},
      // NIST ASD, Si I 3s2 3p2 3P.
      {"Si", 3, "3P", {{"3P0", 1, 0.0}, {"3P1", 3, 77.115}, {"3P2", 5, 223.157}}, kNist},
      // NIST ASD, F I 2s2 2p5 2P.
      {"F", 2, "2P", {{"2P3/2", 4, 0.0}, {"2P1/2", 2, 404.141}}, kNist},
      // NIST ASD, Cl I 3s2 3p5 2P.
      {"Cl", 2, "2P", {{"2P3/2", 4, 0.0}, {"2P1/2", 2, 882.352}}, kNist},
      // NIST ASD, Br I 4s2 4p5 2P.
      {"Br", 2, "2P", {{"2P3/2", 4, 0.0}, {"2P1/2", 2, 3685.24}}, kNist},
      // NIST ASD, I I 5s2 5p5 2P.
      {"I", 2, "2P", {{"2P3/2", 4, 0.0}, {"2P1/2", 2, 7603.15}}, kNist},
      // Diatomic radicals, X 2Pi: two components of degeneracy 2 each (Lambda
      // doubling), |A| apart. Inverted (OH, SH, ClO): 2Pi3/2 lowest; regular (NO): 2Pi1/2.
      // Huber-Herzberg, OH X 2Pi_i, A = -139.2.
      {"HO", 2, "X 2Pi", {{"X 2Pi3/2", 2, 0.0}, {"X 2Pi1/2", 2, 139.2}}, kHuberHerzberg},
      // Huber-Herzberg, SH X 2Pi_i, A = -376.9.
      {"HS", 2, "X 2Pi", {{"X 2Pi3/2", 2, 0.0}, {"X 2Pi1/2", 2, 376.9}}, kHuberHerzberg},
      // Huber-Herzberg, NO X 2Pi_r, A = 123.1 (v = 0).
      {"NO", 2, "X 2Pi", {{"X 2Pi1/2", 2, 0.0}, {"X 2Pi3/2", 2, 123.1}}, kHuberHerzberg},
      // Huber-Herzberg, ClO X 2Pi_i, A = -321.8 (35Cl).
      {"ClO", 2, "X 2Pi", {{"X 2Pi3/2", 2, 0.0}, {"X 2Pi1/2", 2, 321.8}}, kHuberHerzberg},
  };
}

}  // namespace

const std::vector<ElectronicTerm>& electronic_terms() {
  static const std::vector<ElectronicTerm> table = build_table();
  return table;
}

const ElectronicTerm* find_electronic_term(std::string_view stoich, int mult) {
  const auto b = stoich.find_first_not_of(' ');
  if (b == std::string_view::npos) return nullptr;
  stoich = stoich.substr(b, stoich.find_last_not_of(' ') - b + 1);
  for (const auto& t : electronic_terms())
    if (t.stoich == stoich && t.mult == mult) return &t;
  return nullptr;
}

ElectronicEffect electronic_effect(const ElectronicTerm& term, double t) {
  if (!(t > 0.0)) throw std::invalid_argument("electronic levels: temperature must be positive");
  double z = 0.0, u1 = 0.0, u2 = 0.0;
  for (const auto& l : term.levels) {
    const double u = phys::c2 * l.energy / t;
    const double w = l.degeneracy * std::exp(-u);
    z += w;
    u1 += u * w;
    u2 += u * u * w;
  }
  u1 /= z;
  u2 /= z;
  ElectronicEffect e;
  e.t = t;
  e.q_full = z;
  e.q_mult = term.mult;
  e.ds = phys::gas_constant * (std::log(z) + u1 - std::log(static_cast<double>(term.mult)));
  e.dcp = phys::gas_constant * (u2 - u1 * u1);
  e.dh = phys::gas_constant * t * u1 / 1000.0;
  return e;
}

std::vector<ElectronicEffect> electronic_effects(const ElectronicTerm& term, const std::vector<double>& temps) {
  std::vector<ElectronicEffect> out;
  out.reserve(temps.size());
  for (const double t : temps) out.push_back(electronic_effect(term, t));
  return out;
}

}  // namespace x2q
