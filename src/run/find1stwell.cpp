#include "run/find1stwell.hpp"

#include <string>

#include "config/read_cfg.hpp"
#include "config/structure_type.hpp"
#include "readers/read_output.hpp"
#include "run/entry_name.hpp"
#include "run/file_context.hpp"

namespace x2q {

FirstWell find1stwell(TextFile& cfg) {
  // The lookup needs no setting: values it cannot read are the others' concern.
  (void)read_cfg_header(cfg, HeaderReader::Lookup);
  CfgEntry e;
  long entry = 0;
  for (;;) {
    if (!read_cfg_entry(cfg, e)) {
      TextFile::console_out().write_free(
          {std::string("Impossible to find wells. Check your                 sorvantelic.cgf file")});
      cfg.close();
      throw Stop{"STOP", cfg.name() + ": no entry of type WELL (the types are case-sensitive)"};
    }
    ++entry;
    if (structure_type(e.type) == StructureType::Well) break;
  }
  const std::string name = species_name(e.name);
  FirstWell well;
  with_file_context(name, [&] {
    well.species = read_species(name);
    well.species.data_complaint.raise_if_any();
  });
  well.entry = entry;
  cfg.rewind();
  return well;
}

}  // namespace x2q
