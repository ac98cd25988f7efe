#pragma once
#include <string_view>

namespace x2q {
// Grain counts above this make kortal slow and large; worth a word before it runs.
inline constexpr double kManyGrains = 1e7;
// The number of grains a grain line asks for (Emax2 / Egrain), or 0 when the
// line does not hold four numbers with a positive grain.
double grain_count(std::string_view grainline);
// A note on standard error when the grain line asks for more than kManyGrains.
void note_large_grain_count(std::string_view grainline);
}  // namespace x2q
