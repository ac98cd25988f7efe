// Aligned RMSD against closed forms: a moved and turned copy is 0 away, a
// diatomic stretched by d is d/2 away, a mirror image of a chiral molecule is
// not its own.
#include "analysis/aligned_rmsd.hpp"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <stdexcept>

namespace x2q {
namespace {

std::vector<Atom> moved(std::vector<Atom> atoms, const Eigen::Matrix3d& r, const Eigen::Vector3d& t) {
  for (Atom& a : atoms) {
    const Eigen::Vector3d v = r * Eigen::Vector3d(a.x, a.y, a.z) + t;
    a.x = v.x();
    a.y = v.y();
    a.z = v.z();
  }
  return atoms;
}

const std::vector<Atom> kChfclbr = {
    {6, 0, 0, 0}, {1, 0.63, 0.63, 0.63}, {9, -0.78, -0.78, 0.78}, {17, -1.0, 1.0, -1.0}, {35, 1.1, -1.1, -1.1}};

TEST(AlignedRmsd, ClosedForms) {
  const Eigen::Matrix3d r = Eigen::AngleAxisd(1.1, Eigen::Vector3d(1, 2, 3).normalized()).toRotationMatrix();
  EXPECT_NEAR(aligned_rmsd(kChfclbr, moved(kChfclbr, r, {3, -2, 7})), 0.0, 1e-12);
  // Listed in another order: atoms correspond by element.
  std::vector<Atom> shuffled = {kChfclbr[3], kChfclbr[0], kChfclbr[4], kChfclbr[1], kChfclbr[2]};
  EXPECT_NEAR(aligned_rmsd(kChfclbr, moved(shuffled, r, {1, 1, 1})), 0.0, 1e-12);
  // H2 at 0.74 and 0.84 A: each atom 0.05 from its place once centred.
  const std::vector<Atom> h2 = {{1, 0, 0, 0}, {1, 0, 0, 0.74}}, h2s = {{1, 5, 5, 5}, {1, 5.84, 5, 5}};
  EXPECT_NEAR(aligned_rmsd(h2, h2s), 0.05, 1e-12);
  // The mirror image cannot be turned into the molecule.
  const Eigen::Matrix3d mirror = Eigen::Vector3d(-1, 1, 1).asDiagonal();
  EXPECT_GT(aligned_rmsd(kChfclbr, moved(kChfclbr, mirror, {0, 0, 0})), 0.1);
  EXPECT_THROW(aligned_rmsd(kChfclbr, h2), std::invalid_argument);
}

}  // namespace
}  // namespace x2q
