#pragma once
// --rotors: each internal rotor whose torsion is clearly one normal mode, as a
// one-dimensional free rotor in place of that vibration (free), or whichever of
// the two is closer to the hindered rotor (auto). --check shows the same plan.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/rotors/find_rotors.hpp"
#include "analysis/rotors/torsional_mode.hpp"
#include "chem/record.hpp"
#include "config/structure_type.hpp"
#include "run/run_choices.hpp"

namespace x2q {

struct RotorPlan {
  Rotor rotor;
  double moment = 0.0;  // I(2,3), amu angstrom^2
  std::optional<TorsionalMode> mode;
  bool apply = false;  // the free rotor goes in (and the vibration, when real, comes out)
  // auto: the largest difference from the hindered rotor, in S or Cp over the
  // temperatures (J/mol/K), of the free rotor and of the vibration kept.
  std::optional<double> free_off, harmonic_off;
  std::string text;  // what is done, or why not, for the note
};

// The plan for each rotor of the species' geometry. A minimum's (WELL, PROD)
// imaginary modes are candidates for its torsions. `scan`: a Gaussian scan of
// one of its torsions, the hindered rotor's potential for auto (else the
// cosine barrier that gives the torsional frequency). `how` None plans nothing.
std::vector<RotorPlan> plan_rotors(const Species& sp, StructureType kind, RotorTreatment how,
                                   const std::optional<std::string>& scan, const std::vector<double>& temps);

// Applies the plan of choices.rotors to the species: takes the frequencies out,
// puts the rotors in, and counts one optical isomer where a rotor turns a
// species chiral only by its conformation into its mirror form; a note on
// standard error for each rotor (unless `quiet`).
void apply_rotor_choices(Species& sp, std::string_view type, const RunChoices& choices,
                         const std::vector<double>& temps, bool quiet = false);

}  // namespace x2q
