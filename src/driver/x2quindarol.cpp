#include "driver/x2quindarol.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "companions/hostcommand.hpp"
#include "config/units.hpp"
#include "config/writecfg.hpp"
#include "driver/checkentries.hpp"
#include "driver/find1stwell.hpp"
#include "driver/frequencynotes.hpp"
#include "driver/runend.hpp"
#include "driver/runpipeline.hpp"
#include "driver/runsettings.hpp"
#include "driver/singlefile.hpp"
#include "driver/stopcontext.hpp"
#include "writers/writequindaroldat.hpp"

namespace x2q {

namespace {

void closing_lines() {
  const std::string rule(65, '-');
  const std::vector<std::string> lines = {
      "  DONE",
      "",
      "  quindarol.dat template created ",
      "",
      "",
      rule,
      "",
      " If you need to add internal rotors, you have to MANUALLY modify",
      " the .coords and the .vibs files and run them again",
      "",
      rule,
      "",
      " Please check the number of optical isomers and",
      " electronic level degeneracy in .therm files are correct.",
      " They cannot be determined automatically!",
      "",
  };
  TextFile& out = TextFile::console_out();
  for (const auto& l : lines) {
    if (l.empty())
      out.write_free({});
    else
      out.write_free({l});
  }
}

}  // namespace

RunSettings readrunsettings(TextFile& cfg) {
  // Lines 5 and 6 (the pressures) are only the template's.
  RunSettings s;
  cfg.read_free({s.eunit});
  cfg.read_free({s.ntemp});
  cfg.read_layout("(A72)", {s.templist});
  cfg.read_free({s.punit});
  cfg.read_free({});
  cfg.read_free({});
  cfg.read_layout("(A72)", {s.grainline});
  return s;
}

namespace {

void batch() {
  writecfg();
  TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
  // The units and the base names are checked before any species is processed.
  RunSettings s = readrunsettings(cfg);
  check_units(s.eunit, s.punit, cfg.name());
  check_base_names(cfg.name());
  cfg.rewind();
  const double eref = find1stwell(cfg);
  (void)readrunsettings(cfg);

  static const Layout progress("(A19,T21,A20)");
  // Kept across entries: an empty value keeps what the variable held.
  std::int32_t index = 0;
  std::string raw = blanks(kNameRoom);
  std::string type = blanks(4);
  for (;;) {
    const Outcome got = cfg.try_read_free({index, raw, type});
    if (got == Outcome::EndOfFile) break;
    if (got == Outcome::BadValue) {
      TextFile::console_out().write_free({std::string("Error reading sorvantelic.cfg file.")});
      cfg.close();
      throw entry_stop(cfg);
    }
    const std::string name = species_name(raw);
    TextFile::console_out().write_layout(progress, {std::string(" Processing file "), base_name(name)});
    with_file_context(name, [&] {
      runpipeline(name, s, eref);
      note_frequencies(name, type);
    });
  }
  cfg.close();
  writequindaroldat();
  closing_lines();
}

}  // namespace

int x2quindarol(const std::vector<std::string>& files) {
  run_host_command(delete_command("energies"));
  if (files.empty()) {
    batch();
    return 0;
  }
  if (files.size() == 1) {
    singlefile(species_name(files.front()));
    return 0;
  }
  // Each file in turn; one that stops or fails does not keep the others from running.
  int worst = 0;
  for (const std::string& f : files) worst = std::max(worst, run_guarded([&] { singlefile(species_name(f)); }));
  return worst;
}

}  // namespace x2q
