#include "run/named_copies.hpp"

#include <string>

#include "textio/fixed_text.hpp"

namespace x2q {

SpeciesCopies species_copies(std::string_view name) {
  const std::string base = base_name_trimmed(name);
  const std::string prefix = base_name(name);
  return {copy_command("pelvoran.dat", base + ".coords"), copy_command("pelvoran.out", base + ".coords.out", true),
          copy_command("kortal.dat", base + ".vibs"), copy_command("vimbre.dat", prefix + ".therm", true),
          copy_command("vimbre.out", prefix + ".therm.out")};
}

}  // namespace x2q
