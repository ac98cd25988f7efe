#pragma once
// Records of the thermal-functions program: what vimbre.dat holds, and the
// thermal functions computed from it.
#include <stdexcept>
#include <string>
#include <vector>

namespace vimbre {

enum class EnergyUnit { kcal, kjou, cm1 };
enum class Pressure { atm, bar, mcc };
enum class DofKind { vib, qrot, rot };

// One degree-of-freedom line.
struct Dof {
  DofKind kind = DofKind::vib;
  double frequency = 0;      // vib: cm-1
  double anharmonicity = 0;  // vib: cm-1, levels nu*v + x*v*(v+1)
  int degeneracy = 1;        // vib: number of identical oscillators
  double moment = 0;         // rotors: amu*A^2; 0 means the ground level only
  double symmetry = 1;       // rotors: symmetry number dividing the counts
  int dimension = 1;         // rotors: 1 or 2
  int line = 0;              // line in the input file, for messages
};

struct ElectronicLevel {
  double energy = 0;      // cm-1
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
  std::vector<std::string> lines;    // the file as read, line ends removed
};

// One row of the output table, in the units of the energy-unit family.
struct ThermRow {
  double temperature = 0;  // K
  double cp = 0;
  double s = 0;
  double h = 0;  // H(T) - H(0)
  double g = 0;  // G(T) - H(0)
};

// A malformed input: names the file and, when there is one, the line.
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& file, int line, const std::string& what);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }  // without file and line

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// Reads a vimbre.dat text; `file` names it in messages.
ThermInput readvimbredat(const std::string& text, const std::string& file);

// Molecular mass (amu, most abundant isotopes) of a stoichiometry such as
// C2H5 or C10H10; nothing when the formula cannot be read.
bool formulamass(const std::string& formula, double& mass);

// Cp, S, H(T)-H(0) and G(T)-H(0) of one species at temperature t (K).
ThermRow thermalfunctions(const Species& sp, Pressure p, EnergyUnit u, double t);

// The text of vimbre.out for the input and its rows (one list per species).
std::string writevimbreout(const ThermInput& in, const std::string& file,
                           const std::vector<std::vector<ThermRow>>& rows);

// Units of the family, as printed: {entropy and heat capacity, energy}.
const char* entropy_unit(EnergyUnit u);
const char* energy_unit(EnergyUnit u);

}  // namespace vimbre
