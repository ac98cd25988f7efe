// The check of one species over an arbitrary output: whatever the reader takes
// goes through the symmetry finder, the rotor search, the mode assignment and
// the rotor levels; the report is whole (text and JSON) and never a crash.
#include <cstdint>
#include <sstream>

#include "check/check_report.hpp"
#include "fuzzsupport.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  x2qfuzz::write_file("fz.log", x2qfuzz::as_text(data, size));
  x2qfuzz::clean_run([] {
    const x2q::CheckReport report = x2q::check_batch({{"fz.log", "TS", std::nullopt}}, x2q::CheckSettings{});
    if (report.species.size() != 1) x2qfuzz::broken("a species lost from the report");
    const int status = report.status();
    if (status < 0 || status > 2) x2qfuzz::broken("an exit status outside 0..2");
    const x2q::SpeciesCheck& c = report.species.front();
    if (c.read) {
      if (c.optical_isomers != (c.symmetry.standard.chiral ? 2 : 1)) x2qfuzz::broken("isomers out of step");
      for (const x2q::RotorCheck& r : c.rotors)
        if (!(r.moment.reduced >= 0)) x2qfuzz::broken("a negative reduced moment");
    } else if (c.read_error.empty()) {
      x2qfuzz::broken("an unread species without a reason");
    }
    std::ostringstream text;
    x2q::write_check_text(report, text);
    (void)x2q::check_json(report).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  });
  return 0;
}
