#include "common/physics.hpp"

namespace suite {
// Filled in with the full table by the pelvoran work.
std::optional<double> isotope_mass(int) { return std::nullopt; }
std::optional<int> atomic_number(std::string_view) { return std::nullopt; }
}  // namespace suite
