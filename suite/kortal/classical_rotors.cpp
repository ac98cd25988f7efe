#include <cmath>

#include "common/physics.hpp"
#include "kortal.hpp"

namespace kortal {

ClassicalRotors combine_rotors(const std::vector<Dof>& dofs) {
  // Rotor i alone: W_i(E) = c_i E^(d_i/2), c = 2/(sigma sqrt(B)) in one dimension and
  // 1/(sigma B) in two. Folding densities of such powers gives
  // W(E) = prod(c_i Gamma(d_i/2 + 1)) / Gamma(D/2 + 1) * E^(D/2), D = sum d_i.
  ClassicalRotors r;
  double c = 1.0;
  for (const Dof& d : dofs) {
    if (d.kind != DofKind::rot || d.moment <= 0.0) continue;
    const double b = suite::constants::rotational_b / d.moment;
    const double ci = d.dimension == 1 ? 2.0 / (d.symmetry * std::sqrt(b)) : 1.0 / (d.symmetry * b);
    c *= ci * std::tgamma(0.5 * d.dimension + 1.0);
    r.dimension += d.dimension;
  }
  if (r.dimension > 0) r.coefficient = c / std::tgamma(0.5 * r.dimension + 1.0);
  return r;
}

double classical_sum(const ClassicalRotors& rot, double x) {
  if (rot.dimension == 0) return x >= 0.0 ? 1.0 : 0.0;
  if (x <= 0.0) return 0.0;
  double p = 1.0;
  for (int k = 0; k < rot.dimension / 2; ++k) p *= x;
  if (rot.dimension % 2) p *= std::sqrt(x);
  return rot.coefficient * p;
}

}  // namespace kortal
