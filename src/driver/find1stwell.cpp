#include "driver/find1stwell.hpp"

#include "driver/runsettings.hpp"
#include "readers/readspecies.hpp"

namespace x2q {

FirstWell find1stwell(TextFile& cfg) {
  for (int i = 0; i < 7; ++i) cfg.read_free({});
  std::int32_t index = 0;
  std::string name = blanks(kNameRoom);
  std::string type = blanks(4);
  long entry = 0;
  for (;;) {
    const Outcome got = cfg.try_read_free({index, name, type});
    if (got == Outcome::BadValue) {
      TextFile::console_out().write_free({std::string("Error reading sorvantelic.cfg file.")});
      cfg.close();
      throw Stop{"STOP"};
    }
    if (got == Outcome::EndOfFile) {
      TextFile::console_out().write_free(
          {std::string("Impossible to find wells. Check your                 sorvantelic.cgf file")});
      cfg.close();
      throw Stop{"STOP"};
    }
    ++entry;
    if (text_equal(type, "WELL")) break;
  }
  FirstWell well{read_species(std::string(trimmed(species_name(name)))), entry};
  well.species.data_complaint.raise_if_any();
  cfg.rewind();
  return well;
}

}  // namespace x2q
