#include "driver/frequencynotes.hpp"

#include <string>

#include "companions/hostcommand.hpp"
#include "readers/logcursor.hpp"
#include "textio/fixedtext.hpp"
#include "textio/freeform.hpp"
#include "textio/textfile.hpp"

namespace x2q {

ImaginaryCount count_imaginary(std::string_view log) {
  ImaginaryCount n;
  TextFile file(std::string(trimmed(log)), OpenMode::MustExist);
  LogCursor cur{file};
  // The reader takes the frequencies after the stoichiometry that follows the charge line.
  int stage = 0;
  std::string word = blanks(14), dashes = blanks(14);
  while (cur.next()) {
    if (stage == 0 && line_has_key(cur.line, " Charge")) stage = 1;
    else if (stage == 1 && line_has_key(cur.line, " Stoichiometry")) stage = 2;
    else if (stage == 2 && line_has_key(cur.line, " Frequencies -")) {
      double f1 = 0, f2 = 0, f3 = 0;
      if (read_free_text(cur.line, {word, dashes, f1, f2, f3}) == Outcome::BadValue) continue;
      n.dropped += f1 < 0 ? 1 : 0;
      n.kept += (f2 < 0 ? 1 : 0) + (f3 < 0 ? 1 : 0);
    } else if (stage == 2 && line_has_key(cur.line, " Temperature  ")) {
      break;
    }
  }
  file.close();
  return n;
}

void note_frequencies(std::string_view log, std::string_view type) {
  const ImaginaryCount n = count_imaginary(log);
  const std::string file = "'" + std::string(trimmed(log)) + "'";
  const std::string t(trimmed(type));
  const bool ts = t.substr(0, 4) == "TS";
  if (ts && n.total() != 1)
    note(file + " is a TS with " + (n.total() == 0 ? std::string("no") : std::to_string(n.total())) +
         " imaginary frequencies; a transition state has exactly one");
  if (!ts && n.total() > 0)
    note(file + (t.empty() ? std::string() : " (" + t + ")") + " has " + std::to_string(n.total()) +
         " imaginary frequenc" + (n.total() == 1 ? "y" : "ies") + "; the first is left out of the frequencies: "
         "is it a minimum?");
  if (n.kept > 0)
    note(file + ": " + std::to_string(n.kept) + " negative frequenc" + (n.kept == 1 ? "y is" : "ies are") +
         " kept as real (only the first value of a frequency line is dropped when negative)");
}

}  // namespace x2q
