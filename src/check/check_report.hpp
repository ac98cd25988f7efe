#pragma once
// The read-only check of a batch's species: what each output says, what its
// geometry says, and the findings a modeller would otherwise work out by hand.
// Nothing here writes a file or runs a companion.
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/network/network.hpp"
#include "analysis/rotors/find_rotors.hpp"
#include "analysis/rotors/hindered_rotor.hpp"
#include "analysis/rotors/reduced_moment.hpp"
#include "analysis/rotors/torsion_fit.hpp"
#include "analysis/rotors/torsional_mode.hpp"
#include "analysis/symmetry/symmetry.hpp"
#include "analysis/thermochemistry/electronic_levels.hpp"
#include "chem/record.hpp"
#include "readers/gaussian/read_gaussian_scan.hpp"
#include "run/rotor_choices.hpp"

namespace x2q {

enum class Severity { Error, Warning, Info };

struct Finding {
  Severity severity = Severity::Info;
  std::string code;  // stable, for scripts: "imaginary-in-minimum", "symmetry-number", ...
  std::string text;  // one line for the user
};

// One species to check: its output, its structure type when the configuration
// gives one (WELL, TS, PROD; empty for a file named on the command line), and
// a one-dimensional scan of one of its torsions.
struct CheckEntry {
  std::string file;
  std::string type;
  std::optional<std::string> scan;
};

struct CheckSettings {
  std::vector<double> temps{298.15};    // K
  std::string eunit = "KCAL";           // KCAL, KJOU or CM-1
  bool composite_energy = false;        // --energy=composite: the batch uses the 0 K energy
  std::vector<StatedChannel> channels;  // --channel: what a TS joins, as the user states it
  std::string energy_from;              // --energy-from PATTERN: what it would give
};

// Everything worked out for one internal rotor.
struct RotorCheck {
  Rotor rotor;
  int top_sigma_by_finder = 1;  // C_n about the pivot bond that the symmetry finder finds in the top alone
  ReducedMoment moment;
  std::optional<TorsionalMode> mode;  // when the output prints normal modes
  std::optional<GaussianScan> scan;
  std::optional<TorsionFit> fit;
  std::string fit_error;                           // a fit that was refused, and why
  std::optional<RotorComparison> versus_harmonic;  // needs the torsional mode's frequency
  bool free_rotor = true;                          // no scan: compared as a free rotor
};

struct SpeciesCheck {
  CheckEntry entry;
  bool read = false;       // the output could be read at all
  std::string read_error;  // why not
  Species species;
  std::array<double, 3> moments{};  // principal moments, amu angstrom^2, ascending
  bool linear_by_moments = false;
  bool linear_by_modes = false;  // the program counted 3N-5 vibrations
  SymmetryAcrossTolerances symmetry;
  bool conformational_chirality = false;
  int optical_isomers = 1;
  std::string energy_used;         // "E+ZPE" or the composite method
  double energy_used_value = 0.0;  // hartree
  const ElectronicTerm* electronic = nullptr;
  std::vector<ElectronicEffect> electronic_effects;
  std::vector<double> wigner;  // per temperature, for a transition state
  std::vector<RotorCheck> rotors;
  // What a run with --rotors=free and with --rotors=auto would do with each rotor.
  std::vector<RotorPlan> with_free_rotors, with_auto_rotors;
  std::vector<std::string> notes;  // scan points dropped and the like
  std::vector<Finding> findings;
};

struct CheckReport {
  CheckSettings settings;
  std::vector<SpeciesCheck> species;
  std::vector<Finding> findings;  // across the batch
  // What the transition states join: members are the species read, by base name
  // (their species pointers are not kept past the check).
  std::vector<NetworkMember> network_members;
  Network network;
  // 0: every file read and no error finding; 1: an error finding; 2: a file could not be read.
  int status() const;
};

SpeciesCheck check_species(const CheckEntry& entry, const CheckSettings& settings);
CheckReport check_batch(const std::vector<CheckEntry>& entries, const CheckSettings& settings);

void write_check_text(const CheckReport& report, std::ostream& out);
nlohmann::json check_json(const CheckReport& report);

}  // namespace x2q
