#pragma once
// Internal rotors found from the geometry alone: the bonds about which one
// piece of the molecule (the top) can turn against the rest.
#include <array>
#include <vector>

#include "chem/record.hpp"

namespace x2q {

struct Rotor {
  std::array<int, 2> pivots{};  // 1-based atom numbers as in the log: the top's pivot first
  std::vector<int> top;         // 1-based, ascending, the top's pivot included: the lighter side
  int sigma = 1;                // rotor symmetry number: rotations about the pivot axis that map the top onto itself
  int frame_sigma = 1;          // the same count for the other side (the potential can repeat more often than sigma)
  // The rotor's symmetry number: equivalent minima in a full turn of the top
  // against the frame, lcm(sigma, frame_sigma) (CH2 against CH3: 6; CH3
  // against CH3: 3). With the molecule's external symmetry number it makes up
  // the proper symmetry count of the molecule with the rotor turning freely.
  int symmetry_number = 1;
  double bond_length = 0;       // angstrom
  double bond_order = 1;        // estimated from the length (see rotors.cpp); about 1 for a plain single bond
  bool partial_double = false;  // conjugated or amide-like: shorter than a single bond, or unsaturated at both ends
  bool partial_bond = false;    // much longer than a single bond: a bond forming or breaking (transition states)
};

// A bond is a rotor when it is in no ring, does not lie in a linear chain (no
// angle at either end above kLinearAngle), both its atoms have another
// neighbour, and it is single: one end saturated (as many neighbours as its
// usual valence) or, with both ends unsaturated, an estimated order below
// kDoubleBondOrder. Rotors come in the order of their pivots.
inline constexpr double kLinearAngle = 170.0;           // degrees
inline constexpr double kDoubleBondOrder = 1.8;         // at or above: a double bond, no rotor
inline constexpr double kPartialDoubleOrder = 1.2;      // at or above: flagged partial_double
inline constexpr double kPartialBondOrder = 0.7;        // below: flagged partial_bond
inline constexpr double kRotorSymmetryTolerance = 0.1;  // angstrom, for the rotor symmetry number

// Throws std::out_of_range for an element beyond the radius or mass tables.
std::vector<Rotor> find_rotors(const std::vector<Atom>& atoms);
// The same with the bonds given (0-based adjacency as from bond_adjacency()).
std::vector<Rotor> find_rotors(const std::vector<Atom>& atoms, const std::vector<std::vector<int>>& adjacency);

// How many rotations about the axis through atoms a and b (0-based) map the
// atoms `group` (0-based) onto themselves, every atom landing within `tol` of
// an atom of the same element: 3 for a methyl, 2 for a planar NH2 or phenyl,
// 1 for a hydroxyl. A group with every atom on the axis counts 1.
int axial_symmetry_number(const std::vector<Atom>& atoms, const std::vector<int>& group, int a, int b,
                          double tol = kRotorSymmetryTolerance);

}  // namespace x2q
