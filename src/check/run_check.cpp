#include "check/run_check.hpp"

#include <filesystem>
#include <iostream>
#include <sstream>

#include "chem/units.hpp"
#include "config/read_cfg.hpp"
#include "run/entry_name.hpp"
#include "textio/failure.hpp"
#include "textio/fixed_text.hpp"
#include "textio/text_file.hpp"
#include "writers/energy_diagram.hpp"

namespace x2q {

namespace {

constexpr const char* kCfg = "sorvantelic.cfg";

// The temperatures and energy unit of the configuration header; what cannot
// be read keeps the defaults (298.15 K, KCAL).
void take_settings(const RunSettings& h, CheckSettings& s) {
  if (const auto unit = energy_unit(h.eunit)) s.eunit = std::string(trimmed(*unit));
  if (const std::vector<double> temps = temperatures(h); !temps.empty()) s.temps = temps;
}

}  // namespace

int run_check(std::vector<CheckEntry> entries, bool json, const RunChoices& choices) {
  CheckSettings settings;
  settings.composite_energy = choices.composite_energy;
  settings.energy_from = choices.energy_from;
  settings.channels = choices.channels;
  std::error_code ec;
  const bool have_cfg = std::filesystem::is_regular_file(kCfg, ec);
  if (entries.empty() && !have_cfg) throw IoFailure(kCfg, std::string("cannot open '") + kCfg + "': no such file");
  if (have_cfg) {
    TextFile cfg(kCfg, OpenMode::MustExist);
    try {
      take_settings(read_cfg_header(cfg, HeaderReader::Batch), settings);
    } catch (const IoFailure&) {
      // A header that cannot be read leaves the defaults for files named on
      // the command line; the batch's own entries cannot be taken without it.
      if (entries.empty()) throw;
    }
    if (entries.empty()) {
      CfgEntry e;
      for (;;) {
        const Outcome got = try_read_cfg_entry(cfg, e);
        if (got == Outcome::EndOfFile) break;
        if (got == Outcome::BadValue) throw IoFailure(kCfg, std::string("cannot read an entry of '") + kCfg + "'");
        entries.push_back({species_name(e.name), std::string(trimmed(e.type)), std::nullopt});
      }
    }
    cfg.close();
  }
  const CheckReport report = check_batch(entries, settings);
  if (json)
    std::cout << check_json(report).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  else
    write_check_text(report, std::cout);
  std::cout.flush();
  if (!choices.diagram.empty()) {
    const auto unit = energy_unit_named(settings.eunit);
    write_energy_diagram(choices.diagram, report.network, report.network_members,
                         unit ? *unit : EnergyUnit::KcalPerMol);
  }
  return report.status();
}

}  // namespace x2q
