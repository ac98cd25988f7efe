/*
 * Builds the host command that copies one companion file to its per-species name, with the file
 * picked by number.
 */
#include <stdexcept>

#include "driver/runsettings.hpp"

namespace x2q {

std::string species_name(std::string_view raw) { return std::string(trimmed(raw)); }

HostCommand copycommand(int number, std::string_view copyword, std::string_view name,
                        bool single_file) {
  const std::string base = base_name_trimmed(name);
  const std::string prefix = base_name(name);
  switch (number) {
    // In single-file mode this case and the next pass the source name without its leading blank;
    // the remaining cases keep the blank in both modes.
    case 3: return copy_command(copyword, single_file ? "pelvoran.dat " : " pelvoran.dat ", base, ".coords");
    case 4: return copy_command(copyword, single_file ? "pelvoran.out " : " pelvoran.out ", base, ".coords.out");
    case 6: return copy_command(copyword, " kortal.dat ", base, ".vibs");
    case 8: return copy_command(copyword, " vimbre.dat ", prefix, ".therm");
    case 9: return copy_command(copyword, " vimbre.out ", prefix, ".therm.out");
    default: throw std::invalid_argument("no copy command " + std::to_string(number));
  }
}

}  // namespace x2q
