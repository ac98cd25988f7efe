#pragma once
// Low-lying electronic levels that the multiplicity alone leaves out of the
// electronic partition function (fine-structure levels of atoms, the two
// spin-orbit components of 2Pi radicals), and what they change in S and Cp.
#include <string>
#include <string_view>
#include <vector>

namespace x2q {

struct ElectronicLevel {
  std::string label;  // e.g. "3P1", "X 2Pi1/2"
  int degeneracy = 1;
  double energy = 0.0;  // cm-1 above the lowest level
};

struct ElectronicTerm {
  std::string stoich;                   // as Gaussian writes it: "O", "HO", "ClO"
  int mult = 0;                         // 2S + 1
  std::string term;                     // ground term, e.g. "3P", "X 2Pi"
  std::vector<ElectronicLevel> levels;  // lowest first
  std::string source;                   // where the energies come from
};

// The table's entry for a species, or nullptr: looked up by stoichiometry as
// Gaussian writes it (blanks around ignored) and multiplicity.
const ElectronicTerm* find_electronic_term(std::string_view stoich, int mult);
// Every entry (for listing).
const std::vector<ElectronicTerm>& electronic_terms();

// At temperature T, the full level set against the multiplicity alone
// (q = 2S + 1, no heat capacity, no thermal energy).
struct ElectronicEffect {
  double t = 0.0;
  double q_full = 0.0;  // sum g_i exp(-e_i / kT)
  double q_mult = 0.0;  // 2S + 1
  double ds = 0.0;      // S(full) - R ln(2S + 1), J/mol/K
  double dcp = 0.0;     // Cp(full), J/mol/K
  double dh = 0.0;      // H(T) - H(0) of the full set, kJ/mol
};
ElectronicEffect electronic_effect(const ElectronicTerm& term, double t);
std::vector<ElectronicEffect> electronic_effects(const ElectronicTerm& term, const std::vector<double>& temps);

}  // namespace x2q
