#include "driver/find1stwell.hpp"

#include "driver/runsettings.hpp"
#include "driver/stopcontext.hpp"
#include "textio/failure.hpp"
#include "readers/extractdataout.hpp"

namespace x2q {

double find1stwell(TextFile& cfg) {
  for (int i = 0; i < 7; ++i) cfg.read_free({});
  std::int32_t index = 0;
  std::string name = blanks(kNameRoom);
  std::string type = blanks(4);
  for (;;) {
    const Outcome got = cfg.try_read_free({index, name, type});
    if (got == Outcome::BadValue) {
      TextFile::console_out().write_free({std::string("Error reading sorvantelic.cfg file.")});
      cfg.close();
      throw entry_stop(cfg);
    }
    if (got == Outcome::EndOfFile) {
      TextFile::console_out().write_free(
          {std::string("Impossible to find wells. Check your                 sorvantelic.cgf file")});
      cfg.close();
      throw Stop{"STOP", cfg.name() + ": no entry of type WELL (the types are case-sensitive)"};
    }
    if (text_equal(type, "WELL")) break;
  }
  SpeciesRecord rec;
  with_file_context(name, [&] { extractdataout(species_name(name), rec); });
  cfg.rewind();
  return rec.ezpe;
}

}  // namespace x2q
