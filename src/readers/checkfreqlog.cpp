#include "readers/checkfreqlog.hpp"

#include "readers/logcursor.hpp"
#include "textio/failure.hpp"
#include "writers/writepelvoran.hpp"

namespace x2q {

void checkfreqlog(TextFile& log, std::string_view name) {
  LogCursor cur{log};
  for (;;) {
    if (!cur.next()) {
      TextFile& con = TextFile::console_out();
      con.write_free({std::string("  WARNING ")});
      con.write_free({std::string("  It does not seem a frequencies calculation output file. ")});
      throw Stop{std::nullopt, "no zero-point correction: it does not seem a frequency-calculation output"};
    }
    // Each completed optimization brings a new geometry: the first table after it.
    if (line_has_key(cur.line, " Optimization completed.")) {
      readout_writepelvoran(log, name);
      continue;
    }
    if (line_has_key(cur.line, " Zero-point cor")) return;
  }
}

}  // namespace x2q
