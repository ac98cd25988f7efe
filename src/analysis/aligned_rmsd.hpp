#pragma once
// How far apart two geometries of one molecule are, whatever their frames:
// the root-mean-square distance of corresponding atoms after the best
// superposition (centroids together, the optimal proper rotation: Kabsch).
#include <vector>

#include "chem/record.hpp"

namespace x2q {

// Atoms correspond by element, in the order each geometry lists them: the
// n-th atom of an element in `a` with the n-th of that element in `b`.
// Throws std::invalid_argument when the two do not hold the same atoms.
double aligned_rmsd(const std::vector<Atom>& a, const std::vector<Atom>& b);

}  // namespace x2q
