// The set-up dialogue over arbitrary answers. Every run ends in a result or a
// clean failure (the end of the answers). A dialogue that ends leaves a
// configuration whose header reads back with accepted units and whose entries
// read back whole; one that does not end leaves no configuration at all; and no
// temporary file is ever left behind.
#include <filesystem>
#include <sstream>
#include <string>

#include "chem/units.hpp"
#include "config/header_lists.hpp"
#include "config/writecfg.hpp"
#include "fuzzsupport.hpp"
#include "run/entry_name.hpp"
#include "textio/fixed_text.hpp"

namespace fs = std::filesystem;

namespace {

void check_folder(bool ended) {
  int files = 0;
  for (const auto& e : fs::directory_iterator(".")) {
    if (e.path().filename() != "sorvantelic.cfg") x2qfuzz::broken("a file other than the configuration is left");
    ++files;
  }
  if (ended != (files == 1))
    x2qfuzz::broken(ended ? "a finished dialogue left no configuration"
                          : "an interrupted dialogue left a configuration");
}

void check_configuration() {
  x2q::TextFile cfg("sorvantelic.cfg", x2q::OpenMode::MustExist);
  x2q::RunSettings s = x2q::read_cfg_header(cfg, x2q::HeaderReader::Every);
  for (int line = 1; line <= 7; ++line) s.need(line);
  if (!x2q::energy_unit(s.eunit) || !x2q::pressure_unit(s.punit)) x2qfuzz::broken("a unit that is not accepted");
  if (x2q::energy_unit(s.eunit) != x2q::fixed(x2q::trimmed(s.eunit), 4)) x2qfuzz::broken("a unit not in upper case");
  if (!x2q::short_list("temperatures", s.ntemp, s.templist).empty() ||
      !x2q::short_list("pressures", s.npress, s.presslist).empty() || x2q::count_list_values(s.grainline) == 0)
    x2qfuzz::broken("a list that holds fewer values than its count, or an empty grain line");
  std::int32_t index = 0;
  std::string name = x2q::blanks(x2q::kNameRoom), type = x2q::blanks(4);
  for (std::int32_t n = 1;; ++n) {
    const x2q::Outcome got = cfg.try_read_free({index, name, type});
    if (got == x2q::Outcome::EndOfFile) break;
    if (got == x2q::Outcome::BadValue) x2qfuzz::broken("an entry that does not read back");
    if (index != n) x2qfuzz::broken("entries out of order");
  }
  cfg.close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  x2qfuzz::enter_private_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path(), ec);
  std::istringstream in{std::string(x2qfuzz::as_text(data, size))};
  std::ostringstream out;
  bool ended = false;
  x2qfuzz::clean_run([&] {
    x2q::TextFile answers(in, "standard input");
    x2q::TextFile screen(out, "standard output", "\n");
    x2q::writecfg(answers, screen);
    ended = true;
  });
  check_folder(ended);
  if (ended) x2qfuzz::clean_run(check_configuration);
  return 0;
}
