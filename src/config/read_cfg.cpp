#include "config/read_cfg.hpp"

#include <fstream>
#include <sstream>
#include <vector>

#include "textio/failure.hpp"
#include "textio/free_form.hpp"
#include "textio/line_of_file.hpp"

namespace x2q {

namespace {

// The lines of the header each reader takes a value from, by line number.
bool uses(HeaderReader reader, int line) {
  switch (reader) {
    case HeaderReader::Lookup:
      return false;
    case HeaderReader::Batch:
      return line != 5 && line != 6;
    case HeaderReader::Template:
      return line != 2 && line != 3;
    case HeaderReader::Every:
      return true;
  }
  return true;
}

class HeaderLines {
 public:
  HeaderLines(TextFile& cfg, RunSettings& s, HeaderReader reader) : cfg_(cfg), s_(s), reader_(reader) {}

  void free(int line, const std::vector<Ref>& refs) {
    const Outcome got = cfg_.try_read_free(uses(reader_, line) ? refs : std::vector<Ref>{});
    if (got == Outcome::EndOfFile) throw cfg_.read_failure(got);
    if (got == Outcome::BadValue) at(s_.unreadable, line) = std::make_exception_ptr(cfg_.read_failure(got));
    taken(line);
  }
  void whole(int line, std::string& text) {
    static const Layout kWhole("(A72)");
    if (uses(reader_, line))
      cfg_.read_layout(kWhole, {text});
    else
      cfg_.read_free({});
    taken(line);
  }

 private:
  template <class T>
  static T& at(std::array<T, 7>& a, int line) {
    return a[static_cast<std::size_t>(line - 1)];
  }
  void taken(int line) {
    if (uses(reader_, line)) at(s_.taken_from, line) = cfg_.line_number();
  }
  TextFile& cfg_;
  RunSettings& s_;
  HeaderReader reader_;
};

}  // namespace

void RunSettings::need(int line) const {
  if (const std::exception_ptr& e = unreadable.at(static_cast<std::size_t>(line - 1))) std::rethrow_exception(e);
}

RunSettings read_cfg_header(TextFile& cfg, HeaderReader reader) {
  RunSettings s;
  HeaderLines h(cfg, s, reader);
  h.free(1, {s.eunit});
  h.free(2, {s.ntemp});
  h.whole(3, s.templist);
  h.free(4, {s.punit});
  h.free(5, {s.npress});
  h.whole(6, s.presslist);
  h.whole(7, s.grainline);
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

std::vector<double> temperatures(const RunSettings& s) {
  std::istringstream in(s.templist);
  std::vector<double> temps;
  for (double t; static_cast<int>(temps.size()) < s.ntemp && in >> t;)
    if (t > 0) temps.push_back(t);
  return temps;
}

}  // namespace x2q
