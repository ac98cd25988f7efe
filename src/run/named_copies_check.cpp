#include "run/named_copies_check.hpp"

#include <cmath>
#include <string>

#include "readers/output_lines.hpp"
#include "textio/fixed_text.hpp"
#include "textio/text_file.hpp"
#include "writers/writequindaroldat.hpp"

namespace x2q {

std::string moments_unreadable(const std::string& report) {
  try {
    TextFile rep(report, OpenMode::MustExist);
    std::string line;
    do {
      if (rep.try_read_line(line) != Outcome::Done) return "'" + report + "' without its principal moments";
    } while (!line_has_key(line, "PRINCIP"));
    // As the report copy is read: a label, an equals sign and the value, three times.
    std::string a = blanks(16), b = blanks(16);
    double m[3] = {};
    if (rep.try_read_free({a, b, m[0], a, b, m[1], a, b, m[2]}) != Outcome::Done)
      return "'" + report + "' with principal moments that cannot be read (line " + std::to_string(rep.line_number()) +
             ")";
    for (double v : m)
      if (!std::isfinite(v) || v < 0)
        return "'" + report + "' with principal moments that are not finite and non-negative";
  } catch (const IoFailure& f) {
    return "'" + report + "' unreadable: " + f.what();
  }
  return {};
}

HostCommand companion_step(std::string_view program, const RunChoices& choices) {
  HostCommand cmd = companion_command(program, choices.companion_timeout);
  if (program == "pelvoran") cmd.check = [] { return moments_unreadable("pelvoran.out"); };
  // vimbre.dat is kept as the .therm copy the template reads back.
  if (program == "vimbre")
    cmd.check = [] {
      const std::string wrong = therm_unreadable("vimbre.dat");
      return wrong.empty() ? wrong : "'vimbre.dat' in a shape the template cannot read: " + wrong;
    };
  return cmd;
}

}  // namespace x2q
