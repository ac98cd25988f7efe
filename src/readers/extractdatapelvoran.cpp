#include "readers/extractdatapelvoran.hpp"

#include <cmath>
#include <string>

#include "readers/output_lines.hpp"
#include "readers/output_text.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/layout.hpp"
#include "textio/line_of_file.hpp"
#include "textio/text_file.hpp"

namespace x2q {

PrincipalMoments extractdatapelvoran(std::string_view name) {
  // Read the copy where the driver made it: under the trimmed base name, whole
  // however long (a name prefix ending in a blank would name another file).
  const std::string report = base_name_trimmed(name) + ".coords.out";
  TextFile rep(report, OpenMode::MustExist);

  static const Layout kTableRow("(I8)");
  // The report ends before its principal moments when pelvoran did not finish writing it.
  const auto incomplete = [&] {
    throw IoFailure(report,
                    "'" + report + "' ends at line " + std::to_string(rep.line_number()) +
                        " before the principal moments: the output of pelvoran was incomplete",
                    rep.line_number() + 1);
  };
  std::string line;
  for (;;) {
    if (rep.try_read_line(line) != Outcome::Done) incomplete();
    if (line_has_key(line, " NUMBER")) {
      // The atom table runs to the first line whose columns 1-8 read as zero.
      std::int32_t centre = 0;
      do {
        const Outcome got = rep.try_read_layout(kTableRow, {centre});
        if (got == Outcome::EndOfFile) incomplete();
        if (got == Outcome::BadValue) throw rep.read_failure(got);
      } while (centre != 0);
    }
    if (line_has_key(line, "  REDUC"))
      TextFile::console_out().write_free(
          {std::string(" WARNING: Reduced moment of     inertia will NOT be automatically added to .vibs file!")});
    if (line_has_key(line, "PRINCIP")) break;
  }

  // Each moment is the third item of a group: a label, an equals sign, the value.
  std::string a = blanks(16), b = blanks(16);
  PrincipalMoments m;
  const Outcome got = rep.try_read_free({a, b, m.first, a, b, m.second, a, b, m.third});
  if (got == Outcome::EndOfFile) incomplete();
  if (got == Outcome::BadValue) throw rep.read_failure(got);
  // NaN from a broken companion would pass into every file after this one.
  for (const double v : {m.first, m.second, m.third})
    if (!std::isfinite(v) || v < 0) {
      const std::string line = line_of_file(report, rep.line_number());
      throw IoFailure(report,
                      "'" + report + "' line " + std::to_string(rep.line_number()) +
                          ": the principal moments are not finite and non-negative: " + std::string(trim(line)));
    }
  rep.close();
  return m;
}

}  // namespace x2q
