#include "driver/stopcontext.hpp"

#include <fstream>

#include "textio/failure.hpp"
#include "textio/fixedtext.hpp"

namespace x2q {

void with_file_context(std::string_view name, const std::function<void()>& step) {
  try {
    step();
  } catch (Stop& stop) {
    const std::string file(trimmed(name));
    if (stop.detail.empty()) stop.detail = "stopped at '" + file + "'";
    else if (stop.detail.find(file) == std::string::npos) stop.detail = "'" + file + "': " + stop.detail;
    // A bare throw keeps the exception's own type.
    throw;
  }
}

std::string line_of_file(const std::string& file, long n) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  for (long i = 0; i < n; ++i) {
    if (!std::getline(in, line)) return {};
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace x2q

#include "textio/freeform.hpp"
#include "textio/textfile.hpp"

namespace x2q {

Stop entry_stop(const TextFile& cfg) {
  const long n = cfg.line_number();
  const std::string line = line_of_file(cfg.name(), n);
  std::int32_t index = 0;
  std::string name = blanks(kNameRoom), type = blanks(4);
  std::string why = "the entry cannot be read";
  if (read_free_text(line, {index}) == Outcome::BadValue)
    why = "the entry number is not a whole number";
  else if (read_free_text(line, {index, name, type}) == Outcome::EndOfFile)
    why = "the entry lacks its file name or structure type";
  return Stop{"STOP", cfg.name() + " line " + std::to_string(n) + ": " + why + ": '" + line + "'"};
}

}  // namespace x2q
