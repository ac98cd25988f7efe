#pragma once
#include <array>
#include <vector>

#include "pelvoran/molecule.hpp"

namespace pelvoran {

struct Inertia {
  std::array<double, 3> com{};                  // centre of mass in the input frame, angstrom
  std::vector<std::array<double, 3>> centred;   // atom positions relative to it
  std::array<double, 3> moments{};              // ascending, amu * angstrom^2
  std::array<std::array<double, 3>, 3> axes{};  // axes[k] is the unit axis of moments[k]
};

// Eigenvalues and eigenvectors of a symmetric 3x3 matrix by cyclic Jacobi
// rotations; vectors[k] belongs to values[k] (unsorted).
void jacobi_eigen(std::array<std::array<double, 3>, 3> a, std::array<double, 3>& values,
                  std::array<std::array<double, 3>, 3>& vectors);

// Centre of mass, inertia tensor and principal moments of the molecule.
// A moment that stands for less than 1e-6 angstrom of root-mean-square distance
// from its axis (below what the input's six decimals resolve) is set to exactly
// 0, so a linear molecule gives one zero and an atom three.
Inertia principal_moments(const std::vector<Atom>& atoms);

}  // namespace pelvoran
