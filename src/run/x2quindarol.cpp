#include "run/x2quindarol.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chem/units.hpp"
#include "companions/host_command.hpp"
#include "config/read_cfg.hpp"
#include "config/writecfg.hpp"
#include "diag/notes.hpp"
#include "diag/run_guarded.hpp"
#include "readers/read_output.hpp"
#include "run/check_base_names.hpp"
#include "run/file_context.hpp"
#include "run/find1stwell.hpp"
#include "run/frequency_notes.hpp"
#include "run/network_summary.hpp"
#include "run/same_origin.hpp"
#include "run/singlefile.hpp"
#include "run/species_choices.hpp"
#include "run/species_name.hpp"
#include "run/species_pipeline.hpp"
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

// Relative energies of species from different programs or levels of theory
// are not comparable: the batch says so once, at its end.
void note_mixed_origins(const Origins& origins) {
  if (origins.programs.size() > 1)
    note("the species come from different programs: " + Origins::joined(origins.programs));
  if (const std::string levels = origins.levels_differ(); !levels.empty()) note(levels);
}

}  // namespace

namespace {

void batch() {
  writecfg();
  TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
  // The units and the base names are checked before any species is processed;
  // a header value that cannot be read fails where the batch first needs it.
  RunSettings s = read_cfg_header(cfg);
  if (!s.unreadable[0] && !s.unreadable[3]) check_units(s.eunit, s.punit, cfg.name());
  check_base_names(cfg.name());
  cfg.rewind();
  FirstWell well = find1stwell(cfg);
  // Its notes come when it is processed, unless it is processed from this reading.
  apply_species_choices(well.species, well.entry != 1);
  const double eref = well.species.ezpe;
  (void)read_cfg_header(cfg);
  for (int line : {1, 2, 4}) s.need(line);

  static const Layout progress("(A19,T21,A20)");
  Origins origins;                 // as met, for the note at the end
  std::vector<BatchSpecies> kept;  // for the network at the end
  // Kept across entries: an empty value keeps what the entry held.
  CfgEntry e;
  for (long entry = 1; read_cfg_entry(cfg, e); ++entry) {
    const std::string name = species_name(e.name);
    TextFile::console_out().write_layout(progress, {std::string(" Processing file "), base_name(name)});
    with_file_context(name, [&] {
      // The lookup's reading of the first WELL serves its own pipeline when no
      // other species went before it (whose copies might have replaced the file).
      Species sp;
      if (entry == 1 && well.entry == 1) {
        sp = std::move(well.species);
      } else {
        sp = read_species(name);
        apply_species_choices(sp);
      }
      run_species_pipeline(sp, s, eref);
      note_frequencies(sp, e.type);
      origins.add(sp.program, sp.level);
      const bool composite = species_choices().composite_energy && !sp.composite.empty();
      kept.push_back({std::string(trimmed(base_name(name))), std::string(trimmed(e.type)), sp, sp.ezpe,
                      composite ? sp.composite.back().method + " (0 K)" : "E+ZPE"});
    });
  }
  cfg.close();
  note_mixed_origins(origins);
  writequindaroldat();
  closing_lines();
  network_summary(kept, header_temperatures(s), std::string(trimmed(s.eunit)));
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
