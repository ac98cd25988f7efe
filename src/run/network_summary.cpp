#include "run/network_summary.hpp"

#include <iostream>
#include <sstream>

#include "chem/units.hpp"
#include "diag/notes.hpp"
#include "writers/energy_diagram.hpp"
#include "writers/network_table.hpp"

namespace x2q {

void network_summary(const std::vector<BatchSpecies>& batch, const std::vector<double>& temps, const std::string& eunit,
                     const RunChoices& choices) {
  std::vector<NetworkMember> members;
  bool any_ts = false;
  for (const BatchSpecies& b : batch) {
    members.push_back({b.name, b.type, &b.species, b.energy, b.energy_kind});
    any_ts = any_ts || b.type == "TS";
  }
  if (!any_ts && choices.diagram.empty()) return;
  const Network net = build_network(members, choices.channels, temps.empty() ? std::vector<double>{298.15} : temps);
  const auto named = energy_unit_named(eunit);
  const EnergyUnit unit = named ? *named : EnergyUnit::KcalPerMol;
  if (any_ts) {
    std::ostringstream table;
    table << kNetworkHeading << '\n';
    write_network_table(table, net, members, unit, "  ");
    std::cerr << table.str() << std::flush;
    for (const NetworkWarning& w : net.warnings) note(w.text);
  }
  if (!choices.diagram.empty()) write_energy_diagram(choices.diagram, net, members, unit);
}

}  // namespace x2q
