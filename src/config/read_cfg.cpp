#include "config/read_cfg.hpp"

#include <fstream>
#include <sstream>
#include <vector>

#include "textio/failure.hpp"
#include "textio/free_form.hpp"

namespace x2q {

namespace {

void read_value(TextFile& cfg, RunSettings& s, int line, const std::vector<Ref>& refs) {
  const Outcome got = cfg.try_read_free(refs);
  if (got == Outcome::EndOfFile) throw cfg.read_failure(got);
  if (got == Outcome::BadValue)
    s.unreadable[static_cast<std::size_t>(line - 1)] = std::make_exception_ptr(cfg.read_failure(got));
}

}  // namespace

void RunSettings::need(int line) const {
  if (const std::exception_ptr& e = unreadable.at(static_cast<std::size_t>(line - 1))) std::rethrow_exception(e);
}

std::vector<double> header_temperatures(const RunSettings& s) {
  std::istringstream in(s.templist);
  std::vector<double> temps;
  for (double t; static_cast<int>(temps.size()) < s.ntemp && in >> t;)
    if (t > 0) temps.push_back(t);
  return temps;
}

RunSettings read_cfg_header(TextFile& cfg) {
  static const Layout kWhole("(A72)");
  RunSettings s;
  read_value(cfg, s, 1, {s.eunit});
  read_value(cfg, s, 2, {s.ntemp});
  cfg.read_layout(kWhole, {s.templist});
  read_value(cfg, s, 4, {s.punit});
  read_value(cfg, s, 5, {s.npress});
  cfg.read_layout(kWhole, {s.presslist});
  cfg.read_layout(kWhole, {s.grainline});
  return s;
}

Outcome try_read_cfg_entry(TextFile& cfg, CfgEntry& entry) {
  return cfg.try_read_free({entry.index, entry.name, entry.type});
}

bool read_cfg_entry(TextFile& cfg, CfgEntry& entry) {
  const Outcome got = try_read_cfg_entry(cfg, entry);
  if (got == Outcome::BadValue) {
    TextFile::console_out().write_free({std::string("Error reading sorvantelic.cfg file.")});
    cfg.close();
    throw entry_stop(cfg);
  }
  return got == Outcome::Done;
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
