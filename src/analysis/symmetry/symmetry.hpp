#pragma once
// Point-group symmetry of a molecule from its geometry alone, so that the
// rotational symmetry number and the optical-isomer count need not be taken
// on trust from the program's output (a job run without symmetry, or one whose
// detection stopped at a subgroup, prints too low a number).
//
// The geometry is centred on its centre of mass (the isotope masses pelvoran
// uses). An operation is accepted when, with the orthogonal matrix fitted best
// to the atom correspondence it implies, every atom lands within the tolerance
// of an atom of the same element. The operations found are then closed under
// products, so what is reported is a group (see `closed` for the exception).
#include <Eigen/Dense>
#include <string>
#include <string_view>
#include <vector>

#include "chem/record.hpp"

namespace x2q {

inline constexpr double kSymmetryTolerance = 0.05;       // angstrom
inline constexpr double kSymmetryToleranceTight = 0.01;  // angstrom
inline constexpr double kSymmetryToleranceLoose = 0.1;   // angstrom

enum class OperationKind { Identity, Rotation, Reflection, Inversion, ImproperRotation };

struct SymmetryOperation {
  OperationKind kind = OperationKind::Identity;
  // Rotation: C_n^k, k/n of a turn about `axis`. Improper rotation: S_n^k in
  // the usual exponent (for odd n, k is odd and runs to 2n-1). 1 and 1 for E,
  // a mirror and the inversion.
  int n = 1;
  int k = 1;
  // Rotation axis, mirror normal or S_n axis (unit, sign fixed so that its
  // first clearly non-zero component is positive); zero for E and i.
  Eigen::Vector3d axis = Eigen::Vector3d::Zero();
  // Acts on positions relative to the centre of mass, in the input axes.
  Eigen::Matrix3d matrix = Eigen::Matrix3d::Identity();
  std::vector<int> image;  // atom i goes onto atom image[i] (0-based)
  double deviation = 0.0;  // largest distance of a moved atom from its image, angstrom

  bool proper() const { return matrix.determinant() > 0.0; }
  std::string label() const;  // "E", "C3", "C3^2", "sigma", "i", "S4^3"
};

struct SymmetryResult {
  double tolerance = kSymmetryTolerance;
  Eigen::Vector3d centre = Eigen::Vector3d::Zero();  // centre of mass in the input axes, angstrom
  bool atom = false;
  bool linear = false;
  // Every operation of the group, identity first. The groups of an atom and a
  // linear molecule are infinite: an atom then lists E and i, a linear molecule
  // the operations of its largest abelian subgroup with the molecular axis
  // (C2v for C*v, D2h for D*h, as the quantum-chemistry programs work in).
  std::vector<SymmetryOperation> operations;
  // Proper operations counted, identity included; linear: 2 with an inversion
  // centre, else 1; an atom: 1.
  int sigma = 1;
  bool chiral = false;               // no improper operation
  std::string point_group;           // Schoenflies: "C1", "Cs", "C2v", "D3d", "Td", "C*v", "D*h", "Kh"
  std::string gaussian_point_group;  // as Gaussian prints it: "C1", "CS", "C2V", "D3D", "TD", "C*V", "D*H", "OH"
  // False when the operations found do not make one point group: closing
  // them under products ran past any point group's size, or the group named
  // does not have that many operations. The tolerance is then too loose for
  // the geometry (atoms as close as it); the name is the best reading.
  bool closed = true;
};

// Throws std::invalid_argument for an empty geometry, a coordinate that is not
// finite, a tolerance that is not positive, or two atoms of one element within
// twice the tolerance of each other (either could be the other's image).
SymmetryResult find_symmetry(const std::vector<Atom>& atoms, double tolerance = kSymmetryTolerance);

// The same at 0.01, 0.05 and 0.1 angstrom: a Jahn-Teller distortion such as
// methoxy's sits between them, so the user is told when the answer hangs on it.
struct SymmetryAcrossTolerances {
  SymmetryResult tight;     // 0.01 angstrom
  SymmetryResult standard;  // 0.05 angstrom: the one a batch uses
  SymmetryResult loose;     // 0.1 angstrom
  // The point group, sigma or chirality is not the same at all three.
  bool depends_on_tolerance() const;
};
SymmetryAcrossTolerances find_symmetry_across_tolerances(const std::vector<Atom>& atoms);

// Gaussian's spelling of a Schoenflies name: upper case, "Kh" (an atom) as the
// "OH" Gaussian prints for one.
std::string gaussian_spelling(std::string_view schoenflies);

}  // namespace x2q
