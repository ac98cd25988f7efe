#include "readers/extractdatapelvoran.hpp"

#include <cmath>
#include <fstream>
#include <string>

#include "readers/log_cursor.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/layout.hpp"
#include "textio/text_file.hpp"

namespace x2q {

namespace {

// The line as it stands in the report, for the message.
std::string line_of_report(const std::string& report, long n) {
  std::ifstream in(report, std::ios::binary);
  std::string line;
  for (long i = 0; i < n && std::getline(in, line);) ++i;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::size_t b = line.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : line.substr(b);
}

}  // namespace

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
    if (!std::isfinite(v) || v < 0)
      throw IoFailure(report, "'" + report + "' line " + std::to_string(rep.line_number()) +
                                  ": the principal moments are not finite and non-negative: " +
                                  std::string(trimmed(line_of_report(report, rep.line_number()))));
  rep.close();
  return m;
}

}  // namespace x2q
