/*
 * Widens a short name to 72 and leaves longer ones whole.
 */
#include "driver/runsettings.hpp"

namespace x2q {

std::string species_name(std::string_view raw) {
  const std::string_view t = trimmed(raw);
  return fixed(t, t.size() > 72 ? t.size() : 72);
}

}  // namespace x2q
