#include "run/network_summary.hpp"

#include <iostream>
#include <sstream>

#include "chem/energy_unit.hpp"
#include "diag/notes.hpp"
#include "writers/energy_diagram.hpp"
#include "writers/network_table.hpp"

namespace x2q {

namespace {
NetworkRequest g_request;
}  // namespace

void set_network_request(const NetworkRequest& request) { g_request = request; }

void network_summary(const std::vector<BatchSpecies>& batch, const std::vector<double>& temps,
                     const std::string& eunit) {
  std::vector<NetworkMember> members;
  bool any_ts = false;
  for (const BatchSpecies& b : batch) {
    members.push_back({b.name, b.type, &b.species, b.energy, b.energy_kind});
    any_ts = any_ts || b.type == "TS";
  }
  if (!any_ts && g_request.diagram.empty()) return;
  const Network net = build_network(members, g_request.channels, temps.empty() ? std::vector<double>{298.15} : temps);
  const auto named = energy_unit_named(eunit);
  const EnergyUnit unit = named ? *named : EnergyUnit::KcalPerMol;
  if (any_ts) {
    std::ostringstream table;
    table << kNetworkHeading << '\n';
    write_network_table(table, net, members, unit, "  ");
    std::cerr << table.str() << std::flush;
    for (const NetworkWarning& w : net.warnings) note(w.text);
  }
  if (!g_request.diagram.empty()) write_energy_diagram(g_request.diagram, net, members, unit);
}

}  // namespace x2q
