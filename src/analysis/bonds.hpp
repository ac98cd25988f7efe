#pragma once
// Which atoms of a geometry are bonded, judged from covalent radii alone (no
// bond orders, no charges): what the rotor finder and the report start from.
#include <optional>
#include <vector>

#include "chem/covalent_radius.hpp"
#include "chem/record.hpp"

namespace x2q {

// Two atoms are bonded when their distance is below r1 + r2 + this (angstrom).
inline constexpr double kBondTolerance = 0.45;

// Whether atoms a and b (the distance d apart, angstrom) count as bonded.
// Throws std::out_of_range for an element without a tabulated radius.
bool bonded(int za, int zb, double d);

// Neighbours of each atom (0-based indices, ascending), from bonded() on every
// pair. Throws std::out_of_range for an element without a tabulated radius.
std::vector<std::vector<int>> bond_adjacency(const std::vector<Atom>& atoms);

}  // namespace x2q
