#pragma once
// The final electronic energy of any output, single points included: the
// energy of the last, highest method the output reports, with the geometry,
// multiplicity and formula it belongs to, for an energy taken from a second
// calculation on the frequency job's geometry.
#include <string>
#include <string_view>
#include <vector>

#include "chem/record.hpp"

namespace x2q {

struct FinalEnergy {
  std::string file;
  std::string program;      // "Molpro", or a frequency reader's program name
  std::string method;       // as the output names it: "CCSD(T)-F12/cc-pVTZ-F12", "B3LYP/6-31G(d)"
  double energy = 0.0;      // hartree
  long line = 0;            // where the energy is printed (0 when not known)
  std::vector<Atom> atoms;  // angstrom; empty when the output prints none
  int charge = 0;
  int mult = 0;        // 0 when the output does not say
  std::string stoich;  // Hill order, from the geometry
};

// Molpro, ORCA, Q-Chem, Psi4 and NWChem outputs are read here, single points
// or not (the last energy line of the highest method, the last geometry);
// Gaussian outputs with the Gaussian reader (its post-SCF energy where there
// is one).
// Throws InputError naming the file when no energy is found.
FinalEnergy read_final_energy(const std::string& file);
// The same from the lines of a Molpro output.
FinalEnergy read_molpro_final_energy(const std::string& file, const std::vector<std::string_view>& lines);
// Whether the lines are a Molpro output (its banner in the first 500).
bool is_molpro_output(const std::vector<std::string_view>& lines);

}  // namespace x2q
