#include "run/rerun_copies.hpp"

#include <filesystem>
#include <string>

#include "companions/host_command.hpp"
#include "diag/notes.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/text_file.hpp"

namespace x2q {

void rerun_from_copies(std::string_view name, const RunChoices& choices) {
  // The copies go under the names species_copies gives them.
  const std::string vibs = base_name_trimmed(name) + ".vibs";
  const std::string therm = base_name(name) + ".therm";
  for (const std::string& copy : {vibs, therm}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(copy, ec)) {
      TextFile::console_out().write_free({std::string(" No copy ") + copy + " to run again."});
      throw Stop{"STOP", "'" + copy + "' is missing: run without --from-copies first"};
    }
  }
  run_host_command(copy_command(vibs, "kortal.dat", true));
  run_host_command(companion_command("kortal", choices.companion_timeout));
  run_host_command(copy_command(therm, "vimbre.dat", true));
  run_host_command(companion_command("vimbre", choices.companion_timeout));
  run_host_command(copy_command("vimbre.out", therm + ".out"));
  note("'" + std::string(trimmed(name)) + "': kortal and vimbre run again on '" + vibs + "' and '" + therm +
       "' as they stand");
}

}  // namespace x2q
