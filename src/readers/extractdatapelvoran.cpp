#include "readers/extractdatapelvoran.hpp"

#include <string>

#include "readers/logcursor.hpp"
#include "textio/fixedtext.hpp"
#include "textio/layout.hpp"
#include "textio/textfile.hpp"

namespace x2q {

PrincipalMoments extractdatapelvoran(std::string_view name) {
  // Read the copy where the driver made it: under the trimmed base name, whole
  // however long (a name prefix ending in a blank would name another file).
  const std::string report = base_name_trimmed(name) + ".coords.out";
  TextFile rep(report, OpenMode::MustExist);

  static const Layout kTableRow("(I8)");
  std::string line;
  for (;;) {
    rep.read_line(line);
    if (line_has_key(line, " NUMBER")) {
      // The atom table runs to the first line whose columns 1-8 read as zero.
      std::int32_t centre = 0;
      do {
        rep.read_layout(kTableRow, {centre});
      } while (centre != 0);
    }
    if (line_has_key(line, "  REDUC"))
      TextFile::console_out().write_free({std::string(
          " WARNING: Reduced moment of     inertia will NOT be automatically added to .vibs file!")});
    if (line_has_key(line, "PRINCIP")) break;
  }

  // Each moment is the third item of a group: a label, an equals sign, the value.
  std::string a = blanks(16), b = blanks(16);
  PrincipalMoments m;
  rep.read_free({a, b, m.first, a, b, m.second, a, b, m.third});
  rep.close();
  return m;
}

}  // namespace x2q
