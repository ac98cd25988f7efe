#include "driver/x2quindarol.hpp"

#include <string>
#include <utility>
#include <vector>

#include "companions/opsystem.hpp"
#include "config/readcfg.hpp"
#include "config/writecfg.hpp"
#include "driver/find1stwell.hpp"
#include "driver/runsettings.hpp"
#include "driver/singlefile.hpp"
#include "readers/readspecies.hpp"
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

namespace {

void batch(std::string_view copyword) {
  writecfg();
  TextFile cfg("sorvantelic.cfg", OpenMode::MustExist);
  FirstWell well = find1stwell(cfg);
  const double eref = well.species.ezpe;

  const RunSettings s = read_cfg_header(cfg);
  for (int line : {1, 2, 4}) s.need(line);

  static const Layout progress("(A19,T21,A20)");
  CfgEntry e;
  for (long entry = 1; read_cfg_entry(cfg, e); ++entry) {
    const std::string name = species_name(e.name);
    TextFile::console_out().write_layout(progress, {std::string(" Processing file "), base_name(name)});
    // The lookup's reading of the first WELL serves its own pipeline when no
    // other species went before it (whose copies might have replaced the file).
    const Species sp = entry == 1 && well.entry == 1 ? std::move(well.species)
                                                     : read_species(name);
    run_species_pipeline(sp, copyword, s, eref, false);
  }
  cfg.close();
  writequindaroldat();
  closing_lines();
}

}  // namespace

void x2quindarol(std::string_view argument) {
  std::string copyword = blanks(5);
  std::string delword = blanks(5);
  opsystem(copyword, delword);
  run_host_command(delete_command(delword, " energies"));
  if (len_trim(argument) > 0) {
    singlefile(species_name(argument), copyword);
    return;
  }
  batch(copyword);
}

}  // namespace x2q
