#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kortal.hpp"

namespace kortal {

StateCount count_states(const std::vector<Dof>& dofs, double grain, double top) {
  if (!(grain > 0.0)) throw std::invalid_argument("the energy grain must be above zero");
  StateCount sc;
  sc.grain = grain;
  const double grains = std::floor(top / grain + 0.5) + 2.0;
  if (!(grains <= static_cast<double>(max_grains)))
    throw std::invalid_argument("more grains up to the last row than the limit of " + std::to_string(max_grains));
  const long maxindex = static_cast<long>(grains) - 1;
  size_grain_buffer(sc.counts, static_cast<size_t>(maxindex) + 1);
  std::fill(sc.counts.begin(), sc.counts.end(), 0.0);
  sc.counts[0] = 1.0;
  // Vibrations first: their counts are whole numbers, which the running sums
  // then carry without rounding.
  for (const Dof& d : dofs) {
    if (d.kind != DofKind::vib) continue;
    if (d.frequency < 0.5 * grain) throw std::invalid_argument("frequency below half a grain");
    const auto levels = ladder(d, grain, maxindex);
    for (int k = 0; k < d.degeneracy; ++k) fold_unit_ladder(sc.counts, levels);
  }
  for (const Dof& d : dofs)
    if (d.kind == DofKind::qrot) fold_ladder(sc.counts, ladder(d, grain, maxindex));
  sc.classical = combine_rotors(dofs);
  return sc;
}

}  // namespace kortal
