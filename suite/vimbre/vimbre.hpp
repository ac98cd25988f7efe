#pragma once
// Records of the thermal-functions program: what vimbre.dat holds, and the
// thermal functions computed from it.
#include <string>
#include <vector>

#include "common/dof.hpp"
#include "common/failure.hpp"

namespace vimbre {

enum class EnergyUnit { kcal, kjou, cm1 };
enum class Pressure { atm, bar, mcc };
using suite::Dof;
using suite::DofKind;
using suite::InputError;

struct ElectronicLevel {
  double energy = 0;  // cm-1
  double degeneracy = 1;
};

struct Species {
  std::string name;            // may be empty
  double relative_energy = 0;  // in the file's energy unit, as read
  std::string formula;
  double mass = 0;             // amu, from the formula
  double symmetry_number = 1;  // external
  double optical_isomers = 1;
  std::vector<ElectronicLevel> levels;
  std::vector<Dof> dofs;
};

struct ThermInput {
  EnergyUnit unit = EnergyUnit::kcal;
  Pressure pressure = Pressure::atm;
  std::vector<double> temperatures;  // K
  std::vector<Species> species;
  std::vector<std::string> lines;  // the file as read, line ends removed
};

// One row of the output table, in the units of the energy-unit family.
struct ThermRow {
  double temperature = 0;  // K
  double cp = 0;
  double s = 0;
  double h = 0;  // H(T) - H(0)
  double g = 0;  // G(T) - H(0)
};

// Reads a vimbre.dat text; `file` names it in messages.
ThermInput read_vimbre_dat(const std::string& text, const std::string& file);

// Molecular mass (amu, most abundant isotopes) of a stoichiometry such as
// C2H5 or C10H10; nothing when the formula cannot be read.
bool formula_mass(const std::string& formula, double& mass);

// Cp, S, H(T)-H(0) and G(T)-H(0) of one species at temperature t (K).
ThermRow thermal_functions(const Species& sp, Pressure p, EnergyUnit u, double t);

// The text of vimbre.out for the input and its rows (one list per species).
std::string write_vimbre_out(const ThermInput& in, const std::string& file,
                             const std::vector<std::vector<ThermRow>>& rows);

// Units of the family, as printed: {entropy and heat capacity, energy}.
const char* entropy_unit(EnergyUnit u);
const char* energy_unit(EnergyUnit u);

}  // namespace vimbre
