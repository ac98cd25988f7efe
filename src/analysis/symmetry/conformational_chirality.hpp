#pragma once
// Whether a chiral species is chiral only because of its conformation, since
// modellers count such species (hydrazine, H2O2, gauche butane) either way.
//
// The rule: the geometry is chiral (find_symmetry at the default tolerance
// finds no improper operation) and no atom or axis is stereogenic, where
// stereogenic means
//  - an atom with four neighbours, not all in one plane with it, whose four
//    substituent branches are pairwise different;
//  - a three-coordinate P, S, As, Se, Sb or Te, pyramidal, with three
//    different branches (phosphines, sulfoxides, sulfonium ions keep their
//    configuration; three-coordinate N does not, it inverts like a torsion
//    and so is not counted);
//  - an allene-type axis: a chain of an odd number of two-coordinate, nearly
//    linear atoms between two three-coordinate ends, each end carrying two
//    different branches.
// Two branches of an atom are different when they are told apart by the
// bond graph seen from that atom (colour refinement with the atom marked),
// so ring branches and whole substituents count, and stereo-only differences
// (pseudo-asymmetric centres) do not. Planar and helical chirality are not
// detected: a helicene or a strapped arene counts as conformational.
#include <vector>

#include "chem/record.hpp"

namespace x2q {

// `neighbours`: 0-based bonded atoms of each atom, from a bond detector.
// Throws std::invalid_argument when it does not have one entry per atom or
// names an atom that does not exist.
bool chiral_only_by_conformation(const std::vector<Atom>& atoms, const std::vector<std::vector<int>>& neighbours);

// The stereogenic atoms by the rule above (for an axis, its middle atom), in
// increasing order; the geometry's own chirality is not considered.
std::vector<int> stereogenic_atoms(const std::vector<Atom>& atoms, const std::vector<std::vector<int>>& neighbours);

}  // namespace x2q
