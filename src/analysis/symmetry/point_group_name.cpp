// The Schoenflies name of a finite point group from its operations, by the
// usual flow chart: several high-order axes make a cubic or icosahedral
// group; otherwise the highest axis, the twofold axes normal to it and the
// mirrors decide.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

#include "analysis/symmetry/symmetry_detail.hpp"

namespace x2q::symmetry_detail {
namespace {

// Axes are the same within about 11 degrees and normal to each other within
// about 6: the fitted matrices of a loosely symmetric geometry wander a
// little, and distinct axes of a point group are never that close.
constexpr double kParallel = 0.98;
constexpr double kNormal = 0.1;

struct Axis {
  Eigen::Vector3d dir;
  int order;
};

}  // namespace

std::string name_point_group(const std::vector<SymmetryOperation>& ops) {
  std::vector<Axis> axes;
  std::vector<Eigen::Vector3d> mirrors;
  std::vector<Axis> improper_axes;  // S_n axes, n >= 3
  bool inversion = false;
  for (const SymmetryOperation& op : ops) {
    switch (op.kind) {
      case OperationKind::Identity:
        break;
      case OperationKind::Rotation: {
        bool known = false;
        for (Axis& ax : axes)
          if (std::fabs(ax.dir.dot(op.axis)) > kParallel) {
            ax.order = std::max(ax.order, op.n);
            known = true;
          }
        if (!known) axes.push_back({op.axis, op.n});
        break;
      }
      case OperationKind::Reflection:
        mirrors.push_back(op.axis);
        break;
      case OperationKind::Inversion:
        inversion = true;
        break;
      case OperationKind::ImproperRotation:
        improper_axes.push_back({op.axis, op.n});
        break;
    }
  }
  auto count_order = [&](int order) {
    int c = 0;
    for (const Axis& ax : axes) c += ax.order == order;
    return c;
  };

  if (count_order(5) >= 2) return inversion ? "Ih" : "I";
  if (count_order(4) >= 2) return inversion ? "Oh" : "O";
  if (count_order(3) >= 2) {
    if (inversion) return "Th";
    return mirrors.empty() ? "T" : "Td";
  }

  int n = 1;
  for (const Axis& ax : axes) n = std::max(n, ax.order);
  if (n == 1) {
    if (!mirrors.empty()) return "Cs";
    return inversion ? "Ci" : "C1";
  }
  // The main axis; among several twofold ones (D2, D2h, D2d) the one that is
  // also an S4 axis, if any.
  const Axis* main = nullptr;
  for (const Axis& ax : axes) {
    if (ax.order != n) continue;
    if (!main) main = &ax;
    for (const Axis& s : improper_axes)
      if (s.order == 2 * n && std::fabs(s.dir.dot(ax.dir)) > kParallel) main = &ax;
  }
  const Eigen::Vector3d z = main->dir;
  int normal_twofold = 0;
  for (const Axis& ax : axes) normal_twofold += std::fabs(ax.dir.dot(z)) < kNormal;
  bool sigma_h = false, sigma_v = false;
  for (const Eigen::Vector3d& m : mirrors) {
    sigma_h = sigma_h || std::fabs(m.dot(z)) > kParallel;
    sigma_v = sigma_v || std::fabs(m.dot(z)) < kNormal;
  }
  const std::string order = std::to_string(n);
  if (normal_twofold > 0) {
    if (sigma_h) return "D" + order + "h";
    return mirrors.empty() ? "D" + order : "D" + order + "d";
  }
  if (sigma_h) return "C" + order + "h";
  if (sigma_v) return "C" + order + "v";
  // Improper operations about the main axis without any mirror: S2n (S6
  // holds i, S4 does not).
  if (inversion || !improper_axes.empty()) return "S" + std::to_string(2 * n);
  return "C" + order;
}

std::size_t point_group_order(const std::string& name) {
  static const std::map<std::string, std::size_t> fixed = {{"C1", 1},  {"Cs", 2}, {"Ci", 2},  {"T", 12}, {"Td", 24},
                                                           {"Th", 24}, {"O", 24}, {"Oh", 48}, {"I", 60}, {"Ih", 120}};
  if (const auto it = fixed.find(name); it != fixed.end()) return it->second;
  std::size_t i = 1, n = 0;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])))
    n = 10 * n + static_cast<std::size_t>(name[i++] - '0');
  const std::string tail = name.substr(i);
  switch (name.empty() ? ' ' : name[0]) {
    case 'C':
      return tail.empty() ? n : 2 * n;  // Cn; Cnv, Cnh
    case 'D':
      return tail.empty() ? 2 * n : 4 * n;  // Dn; Dnh, Dnd
    case 'S':
      return n;
    default:
      return 0;
  }
}

}  // namespace x2q::symmetry_detail
