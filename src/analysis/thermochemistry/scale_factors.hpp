#pragma once
// Published scale factors for harmonic frequencies and zero-point energies by
// level of theory: harmonic frequencies from a given method and basis are
// systematically too high, by a factor fitted once against experiment.
#include <string>
#include <string_view>
#include <vector>

namespace x2q {

struct ScaleFactors {
  std::string level;       // method/basis as the programs print it, e.g. "B3LYP/6-31G(d)"
  double frequency = 1.0;  // for the vibrational frequencies (fitted to fundamentals)
  double zpe = 1.0;        // for the zero-point energy
  std::string source;
};

// The row for a level of theory, or nullptr. Letter case is ignored, and a
// basis written with stars (6-31G*, 6-31G**) is its (d) and (d,p) form.
const ScaleFactors* find_scale_factors(std::string_view level);
const std::vector<ScaleFactors>& scale_factor_table();

}  // namespace x2q
