#include "analysis/symmetry/symmetry.hpp"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "analysis/symmetry/symmetry_detail.hpp"
#include "chem/isotope_mass.hpp"

namespace x2q {

using symmetry_detail::describe_operation;

std::string SymmetryOperation::label() const {
  auto power = [](const char* s, int n, int k) {
    std::string out = s + std::to_string(n);
    if (k != 1) out += "^" + std::to_string(k);
    return out;
  };
  switch (kind) {
    case OperationKind::Identity:
      return "E";
    case OperationKind::Rotation:
      return power("C", n, k);
    case OperationKind::Reflection:
      return "sigma";
    case OperationKind::Inversion:
      return "i";
    case OperationKind::ImproperRotation:
      return power("S", n, k);
  }
  return "?";
}

std::string gaussian_spelling(std::string_view schoenflies) {
  if (schoenflies == "Kh") return "OH";  // what Gaussian prints for an atom
  std::string out(schoenflies);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// The operations of an atom or a linear molecule that a finite list can hold,
// with their atom images found as for any other operation.
void add_fixed_operation(SymmetryResult& res, const Eigen::Matrix3Xd& pos, const symmetry_detail::AtomClasses& classes,
                         const Eigen::Matrix3d& m) {
  const std::vector<double> limit(static_cast<std::size_t>(pos.cols()), res.tolerance);
  SymmetryOperation op;
  op.matrix = m;
  op.image = symmetry_detail::match_images(pos, classes, m, limit);
  if (op.image.empty()) return;
  op.deviation = symmetry_detail::operation_deviation(pos, m, op.image);
  describe_operation(op);
  res.operations.push_back(std::move(op));
}

}  // namespace

SymmetryResult find_symmetry(const std::vector<Atom>& atoms, double tolerance) {
  if (atoms.empty()) throw std::invalid_argument("symmetry of a geometry without atoms");
  if (!(tolerance > 0.0)) throw std::invalid_argument("symmetry tolerance must be positive");
  SymmetryResult res;
  res.tolerance = tolerance;

  const auto n = static_cast<Eigen::Index>(atoms.size());
  Eigen::Matrix3Xd pos(3, n);
  std::vector<int> atnum(atoms.size());
  double total = 0.0;
  for (Eigen::Index i = 0; i < n; ++i) {
    const Atom& a = atoms[static_cast<std::size_t>(i)];
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
      throw std::invalid_argument("symmetry of a geometry with a coordinate that is not a number");
    atnum[static_cast<std::size_t>(i)] = a.atnum;
    pos.col(i) = Eigen::Vector3d(a.x, a.y, a.z);
    // Beyond the table any mass does, as long as one element has one mass:
    // then the centre is still where every operation leaves it.
    const double m =
        a.atnum >= 1 && a.atnum <= kIsotopeMassElements ? isotope_mass(a.atnum) : 2.5 * std::max(a.atnum, 1);
    res.centre += m * pos.col(i);
    total += m;
  }
  // Two atoms of one element within twice the tolerance could each be the
  // other's image: no molecule has them, and operations would be counted twice.
  for (Eigen::Index i = 0; i < n; ++i)
    for (Eigen::Index j = i + 1; j < n; ++j)
      if (atnum[static_cast<std::size_t>(i)] == atnum[static_cast<std::size_t>(j)] &&
          (pos.col(i) - pos.col(j)).norm() <= 2.0 * tolerance)
        throw std::invalid_argument("symmetry of a geometry with atoms " + std::to_string(i + 1) + " and " +
                                    std::to_string(j + 1) + " of one element closer than twice the tolerance");
  res.centre /= total;
  pos.colwise() -= res.centre;

  // Line through the centre that fits the atoms best (the axis of the largest
  // second moment); linear when no atom is farther from it than the tolerance.
  const Eigen::Matrix3d spread = pos * pos.transpose();
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> eig(spread);
  const Eigen::Vector3d z = eig.eigenvectors().col(2).normalized();
  double off_axis = 0.0;
  for (Eigen::Index i = 0; i < n; ++i) off_axis = std::max(off_axis, (pos.col(i) - pos.col(i).dot(z) * z).norm());

  if (n == 1 || off_axis <= tolerance) {
    // Onto the line: what is left off it is within the tolerance by now, and a
    // turn about the line would double it.
    for (Eigen::Index i = 0; i < n; ++i) pos.col(i) = pos.col(i).dot(z) * z;
    const auto classes = symmetry_detail::atom_classes(pos, atnum, tolerance);
    const Eigen::Matrix3d id = Eigen::Matrix3d::Identity();
    add_fixed_operation(res, pos, classes, id);
    if (n == 1) {
      res.atom = true;
      add_fixed_operation(res, pos, classes, -id);
      res.point_group = "Kh";
      res.sigma = 1;
    } else {
      res.linear = true;
      const Eigen::Vector3d x = z.unitOrthogonal();
      const Eigen::Vector3d y = z.cross(x);
      const Eigen::Matrix3d c2z = 2.0 * z * z.transpose() - id;
      add_fixed_operation(res, pos, classes, c2z);
      add_fixed_operation(res, pos, classes, id - 2.0 * x * x.transpose());
      add_fixed_operation(res, pos, classes, id - 2.0 * y * y.transpose());
      const std::size_t before = res.operations.size();
      add_fixed_operation(res, pos, classes, -id);
      const bool centre = res.operations.size() > before;
      if (centre) {
        add_fixed_operation(res, pos, classes, id - 2.0 * z * z.transpose());
        add_fixed_operation(res, pos, classes, 2.0 * x * x.transpose() - id);
        add_fixed_operation(res, pos, classes, 2.0 * y * y.transpose() - id);
      }
      res.point_group = centre ? "D*h" : "C*v";
      res.sigma = centre ? 2 : 1;
    }
    res.chiral = false;
    res.gaussian_point_group = gaussian_spelling(res.point_group);
    return res;
  }

  res.operations = symmetry_detail::find_operations(pos, atnum, tolerance, res.closed);
  res.sigma = 0;
  res.chiral = true;
  for (SymmetryOperation& op : res.operations) {
    describe_operation(op);
    if (op.proper())
      ++res.sigma;
    else
      res.chiral = false;
  }
  res.point_group = symmetry_detail::name_point_group(res.operations);
  res.gaussian_point_group = gaussian_spelling(res.point_group);
  // With a tolerance near the size of the molecule, products of operations
  // that each fit can make a set no point group accounts for.
  if (symmetry_detail::point_group_order(res.point_group) != res.operations.size()) res.closed = false;
  return res;
}

bool SymmetryAcrossTolerances::depends_on_tolerance() const {
  auto same = [](const SymmetryResult& a, const SymmetryResult& b) {
    return a.point_group == b.point_group && a.sigma == b.sigma && a.chiral == b.chiral;
  };
  return !same(tight, standard) || !same(standard, loose);
}

SymmetryAcrossTolerances find_symmetry_across_tolerances(const std::vector<Atom>& atoms) {
  return {find_symmetry(atoms, kSymmetryToleranceTight), find_symmetry(atoms, kSymmetryTolerance),
          find_symmetry(atoms, kSymmetryToleranceLoose)};
}

}  // namespace x2q
