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
#include "run/rerun_copies.hpp"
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
  // "Run them again" as one command; the closing text itself stays as it is.
  note("to run kortal and vimbre again on the edited .vibs and .therm copies and rewrite the template: " +
       std::string(kRerunCommand));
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

// The configuration after the dialogue, its units and base names checked
// before any species is processed; a header value that cannot be read fails
// where the batch first needs it. Left rewound.
RunSettings checked_cfg(TextFile& cfg) {
  RunSettings s = read_cfg_header(cfg);
  if (!s.unreadable[0] && !s.unreadable[3]) check_units(s.eunit, s.punit, cfg.name());
  check_base_names(cfg.name());
  cfg.rewind();
  return s;
}

void progress_line(const std::string& name) {
  static const Layout progress("(A19,T21,A20)");
  TextFile::console_out().write_layout(progress, {std::string(" Processing file "), base_name(name)});
}

// The batch again on its kept copies, as they stand: no log is read, so no
// reference energy is looked up (the .therm copies hold the relative energies).
void batch_from_copies(const RunChoices& choices) {
  writecfg();
  TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
  (void)checked_cfg(cfg);
  (void)read_cfg_header(cfg);
  CfgEntry e;
  while (read_cfg_entry(cfg, e)) {
    const std::string name = species_name(e.name);
    progress_line(name);
    with_file_context(name, [&] { rerun_from_copies(name, choices); });
  }
  cfg.close();
}

void batch(const RunChoices& choices) {
  if (choices.from_copies) {
    batch_from_copies(choices);
    writequindaroldat();
    closing_lines();
    return;
  }
  writecfg();
  TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
  RunSettings s = checked_cfg(cfg);
  FirstWell well = find1stwell(cfg);
  // Its notes come when it is processed, unless it is processed from this reading.
  apply_species_choices(well.species, choices, well.entry != 1);
  const double eref = well.species.ezpe;
  (void)read_cfg_header(cfg);
  for (int line : {1, 2, 4}) s.need(line);

  Origins origins;  // as met, for the note at the end
  // Kept across entries: an empty value keeps what the entry held.
  CfgEntry e;
  for (long entry = 1; read_cfg_entry(cfg, e); ++entry) {
    const std::string name = species_name(e.name);
    progress_line(name);
    with_file_context(name, [&] {
      // The lookup's reading of the first WELL serves its own pipeline when no
      // other species went before it (whose copies might have replaced the file).
      Species sp;
      if (entry == 1 && well.entry == 1) {
        sp = std::move(well.species);
      } else {
        sp = read_species(name);
        apply_species_choices(sp, choices);
      }
      run_species_pipeline(sp, s, eref, choices);
      note_frequencies(sp, e.type);
      origins.add(sp.program, sp.level);
    });
  }
  cfg.close();
  note_mixed_origins(origins);
  writequindaroldat();
  closing_lines();
}

}  // namespace

int x2quindarol(const std::vector<std::string>& files, const RunChoices& choices) {
  // A rerun on the copies reads no log and leaves the energies list of the run that made them.
  if (!choices.from_copies) run_host_command(delete_command("energies"));
  if (files.empty()) {
    batch(choices);
    return 0;
  }
  const auto one = [&choices](const std::string& f) {
    const std::string name = species_name(f);
    if (choices.from_copies)
      with_file_context(name, [&] { rerun_from_copies(name, choices); });
    else
      singlefile(name, choices);
  };
  if (files.size() == 1) {
    one(files.front());
    return 0;
  }
  // Each file in turn; one that stops or fails does not keep the others from running.
  int worst = 0;
  for (const std::string& f : files) worst = std::max(worst, run_guarded([&] { one(f); }));
  return worst;
}

}  // namespace x2q
