#pragma once
// Pieces of the symmetry search shared by its files; not for callers outside
// src/analysis.
#include <Eigen/Dense>
#include <string>
#include <vector>

#include "analysis/symmetry/symmetry.hpp"

namespace x2q::symmetry_detail {

// The orthogonal matrix of determinant `det` (+1 or -1) that best maps each
// position pos.col(i) onto pos.col(image[i]) (least squares).
Eigen::Matrix3d fit_operation(const Eigen::Matrix3Xd& pos, const std::vector<int>& image, int det);

// Largest |R p_i - p_image[i]|.
double operation_deviation(const Eigen::Matrix3Xd& pos, const Eigen::Matrix3d& r, const std::vector<int>& image);

// Atoms that may be images of each other: element, distance from the centre
// and the sorted distances to every element's atoms agree within twice the
// tolerance. A superset of the true classes of equivalent atoms.
struct AtomClasses {
  std::vector<int> of;                    // class of atom i
  std::vector<std::vector<int>> members;  // atoms of class c
};
AtomClasses atom_classes(const Eigen::Matrix3Xd& pos, const std::vector<int>& atnum, double tolerance);

// For each atom in turn the nearest atom of its class to r * p_i not taken
// by an earlier one, within limit[i]; empty when some atom has none.
std::vector<int> match_images(const Eigen::Matrix3Xd& pos, const AtomClasses& classes, const Eigen::Matrix3d& r,
                              const std::vector<double>& limit);

// Every operation of a molecule that is neither an atom nor linear, closed
// under products; `closed` is cleared when closing ran past any point group's size.
std::vector<SymmetryOperation> find_operations(const Eigen::Matrix3Xd& pos, const std::vector<int>& atnum,
                                               double tolerance, bool& closed);

// Fills kind, n, k and axis from the matrix and the atom images.
void describe_operation(SymmetryOperation& op);

// Schoenflies name of the finite group made of `ops` (a molecule neither an atom nor linear).
std::string name_point_group(const std::vector<SymmetryOperation>& ops);
// Number of operations of a finite group named as name_point_group names it.
std::size_t point_group_order(const std::string& name);

}  // namespace x2q::symmetry_detail
