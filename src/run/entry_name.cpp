#include "run/entry_name.hpp"

namespace x2q {

std::string species_name(std::string_view raw) { return std::string(trimmed(raw)); }

}  // namespace x2q
