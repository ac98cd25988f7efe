#pragma once
// The moment of inertia a one-dimensional rotor model needs for a rotor found
// by find_rotors().
#include <vector>

#include "analysis/rotors/find_rotors.hpp"
#include "chem/record.hpp"

namespace x2q {

struct ReducedMoment {
  // East and Radom's I(2,3) (J. Chem. Phys. 106, 6655 (1997)): each side's
  // moment about the axis through the two sides' centres of mass, combined as
  // 1/I = 1/I_top + 1/I_frame. amu*angstrom^2.
  double reduced = 0;
  double top = 0;    // the top's moment about that axis
  double frame = 0;  // the rest of the molecule's moment about that axis
  // The top's moment about the pivot bond (the top turning alone against a
  // frame held fixed). amu*angstrom^2.
  double top_about_bond = 0;
};

// With the masses isotope_mass() gives.
ReducedMoment reduced_moment(const std::vector<Atom>& atoms, const Rotor& rotor);
// With a mass (amu) for each atom, e.g. for an isotopologue.
ReducedMoment reduced_moment(const std::vector<Atom>& atoms, const std::vector<double>& masses, const Rotor& rotor);

}  // namespace x2q
