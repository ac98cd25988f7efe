#include "run/x2quindarol.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "chem/units.hpp"
#include "companions/host_command.hpp"
#include "config/header_lists.hpp"
#include "config/read_cfg.hpp"
#include "config/writecfg.hpp"
#include "diag/notes.hpp"
#include "diag/run_guarded.hpp"
#include "readers/read_output.hpp"
#include "run/apply_choices.hpp"
#include "run/check_base_names.hpp"
#include "run/entry_name.hpp"
#include "run/file_context.hpp"
#include "run/find1stwell.hpp"
#include "run/frequency_notes.hpp"
#include "run/named_copies_folder.hpp"
#include "run/network_summary.hpp"
#include "run/pipeline.hpp"
#include "run/rerun_copies.hpp"
#include "run/rotor_choices.hpp"
#include "run/same_origin.hpp"
#include "run/singlefile.hpp"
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

// A --scan whose ENTRY is none of the run's entries would go unused unseen.
void note_unused_scans(const RunChoices& choices, const std::vector<std::string>& names) {
  for (const auto& [entry, scan] : choices.scans)
    if (std::find(names.begin(), names.end(), entry) == names.end())
      note("--scan names '" + entry + "', which is no entry of this run: '" + scan + "' is not used");
}

// Relative energies of species from different programs or levels of theory
// are not comparable: the batch says so once, at its end.
void note_mixed_origins(const Origins& origins) {
  if (origins.programs.size() > 1)
    note("the species come from different programs: " + Origins::joined(origins.programs));
  if (const std::string levels = origins.levels_differ(); !levels.empty()) note(levels);
}

// The units, the lists and the grain line are checked before any species is
// processed. A header the reads run out of, or a value they cannot take, is
// left to the reads that need it, in their turn.
void check_header(TextFile& cfg) {
  RunSettings batch, tmpl;
  try {
    batch = read_cfg_header(cfg, HeaderReader::Batch);
    cfg.rewind();
    tmpl = read_cfg_header(cfg, HeaderReader::Template);
  } catch (const IoFailure&) {
    return;
  }
  if (!batch.unreadable[0] && !batch.unreadable[3]) check_units(batch.eunit, batch.punit, cfg.name());
  check_header_lists(batch, tmpl, cfg.name());
}

// A pattern such as *.out also takes the copies and companion outputs of an
// earlier run in the folder: they are left out, with one note.
std::vector<std::string> without_own_outputs(const std::vector<std::string>& files) {
  std::vector<std::string> kept, own;
  for (const std::string& f : files) {
    const std::string leaf = std::filesystem::path(f).filename().string();
    const bool is_own =
        leaf.ends_with(".coords.out") || leaf.ends_with(".therm.out") || leaf == "pelvoran.out" || leaf == "vimbre.out";
    (is_own ? own : kept).push_back(f);
  }
  if (!own.empty()) note("left out, as outputs of x2quindarol and its companions: " + Origins::joined(own));
  return kept;
}

}  // namespace

namespace {

void progress_line(const std::string& name) {
  static const Layout progress("(A19,T21,A20)");
  TextFile::console_out().write_layout(progress, {std::string(" Processing file "), base_name(name)});
}

// The batch again on its kept copies, as they stand: no log is read, so no
// reference energy is looked up (the .therm copies hold the relative energies).
void batch_from_copies(const RunChoices& choices) {
  writecfg();
  TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
  check_header(cfg);
  check_base_names(cfg.name());
  cfg.rewind();
  RunSettings s = read_cfg_header(cfg, HeaderReader::Batch);
  check_units(s.eunit, s.punit, cfg.name());
  CfgEntry e;
  while (read_cfg_entry(cfg, e)) {
    const std::string name = species_name(e.name);
    progress_line(name);
    with_file_context(name, [&] {
      lock_species_folder(name, choices);
      rerun_from_copies(name, choices);
    });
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
  check_header(cfg);
  check_base_names(cfg.name());
  cfg.rewind();
  FirstWell well = find1stwell(cfg);
  // Its notes come when it is processed, unless it is processed from this reading.
  apply_species_choices(well.species, choices, well.entry != 1);
  const double eref = well.species.ezpe;
  RunSettings s = read_cfg_header(cfg, HeaderReader::Batch);
  for (int line : {1, 2, 4}) s.need(line);
  check_units(s.eunit, s.punit, cfg.name());

  Origins origins;  // as met, for the note at the end
  // The batch starts here: an earlier batch's list lasts through the dialogue and the checks.
  run_host_command(delete_command("energies"));
  const std::vector<double> temps = temperatures(s);
  std::vector<std::string> names;
  std::vector<BatchSpecies> kept;  // for the network at the end
  // Kept across entries: an empty value keeps what the entry held.
  CfgEntry e;
  for (long entry = 1; read_cfg_entry(cfg, e); ++entry) {
    const std::string name = species_name(e.name);
    names.push_back(name);
    progress_line(name);
    with_file_context(name, [&] {
      note_copies_outside(name);
      lock_species_folder(name, choices);
      // The lookup's reading of the first WELL serves its own pipeline when no
      // other species went before it (whose copies might have replaced the file).
      Species sp;
      if (entry == 1 && well.entry == 1) {
        sp = std::move(well.species);
      } else {
        sp = read_species(name);
        apply_species_choices(sp, choices);
      }
      // The rotors change no energy, so the first WELL's reading needs none.
      apply_rotor_choices(sp, trimmed(e.type), choices, temps);
      run_species_pipeline(sp, s, eref, choices);
      note_frequencies(sp, e.type);
      origins.add(sp.program, sp.level);
      const bool composite = choices.composite_energy && !sp.composite.empty();
      kept.push_back({std::string(trimmed(base_name(name))), std::string(trimmed(e.type)), sp, sp.ezpe,
                      composite ? sp.composite.back().method + " (0 K)" : "E+ZPE"});
    });
  }
  cfg.close();
  note_unused_scans(choices, names);
  note_mixed_origins(origins);
  writequindaroldat();
  closing_lines();
  network_summary(kept, temps, std::string(trimmed(s.eunit)), choices);
}

}  // namespace

int x2quindarol(const std::vector<std::string>& files, const RunChoices& choices) {
  if (!files.empty()) {
    std::vector<std::string> names;
    for (const std::string& f : files) names.push_back(species_name(f));
    note_unused_scans(choices, names);
  }
  if (files.empty()) {
    batch(choices);
    return 0;
  }
  const auto one_file = [&](const std::string& f) {
    const std::string name = species_name(f);
    lock_species_folder(name, choices);
    if (choices.from_copies)
      with_file_context(name, [&] { rerun_from_copies(name, choices); });
    else
      singlefile(name, choices);
  };
  // A rerun on the copies reads no log and leaves the energies list of the run that made them.
  if (files.size() == 1) {
    if (!choices.from_copies) run_host_command(delete_command("energies"));
    one_file(files.front());
    return 0;
  }
  const std::vector<std::string> kept = without_own_outputs(files);
  std::vector<std::string> names;
  for (const std::string& f : kept) names.push_back(species_name(f));
  check_base_names(names);
  if (!choices.from_copies) run_host_command(delete_command("energies"));
  // Each file in turn; one that stops or fails does not keep the others from running.
  int worst = 0;
  for (const std::string& f : kept) worst = std::max(worst, run_guarded([&] { one_file(f); }));
  return worst;
}

}  // namespace x2q
